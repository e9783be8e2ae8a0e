// The time-up page's coin continue in the real "InGame" scene: greyed out and saying so with
// too few coins, while its action stays what it is (nothing happens without 200 coins).
#include "game/play/coin_continue_look.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "tests/game/play/ingame_fixture.h"

namespace game {
namespace {

class CoinContinueLookTest : public InGameFixture {};

TEST_F(CoinContinueLookTest, TooFewCoinsLookDisabledAndSaySoWhenPressed) {
    struct Case {
        int coins;
        bool greyed;
        bool notice;
        int after;
    };
    const Case cases[] = {{0, true, true, 0}, {199, true, true, 199}, {200, false, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        Load(1);
        GameData::SetCoins(c.coins);
        engine::Object* btn = engine.FindObject("CoinsContinueBtn", true);
        engine::Object* notice = engine.FindObject("NotEnoughCoins", true);
        ASSERT_NE(btn, nullptr);
        ASSERT_NE(notice, nullptr);
        auto* look = btn->GetComponent<CoinContinueLook>();
        Frames(1);
        EXPECT_EQ(btn->GetComponent<engine::Image>()->color == look->offColor, c.greyed);
        EXPECT_FALSE(notice->ActiveSelf());
        btn->GetComponent<engine::Button>()->Click();
        Frames(1);
        EXPECT_EQ(notice->ActiveSelf(), c.notice);
        EXPECT_EQ(GameData::GetCoins(), c.after);
        Seconds(CoinContinueLook::kNoticeSeconds + 0.2);
        EXPECT_FALSE(notice->ActiveSelf());  // the line goes after a moment
    }
}

}  // namespace
}  // namespace game
