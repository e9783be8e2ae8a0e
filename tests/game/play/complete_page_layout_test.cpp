// The level-complete page of the real "InGame" scene after the last level: its badge covers no
// button at any moment of its pulse, RATE US takes the pointer, and the coins picked up show.
#include "engine/input/scripted_input.h"
#include "engine/ui/button.h"
#include "engine/ui/hit_test.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "game/level/dollar_handler.h"
#include "tests/game/play/ingame_fixture.h"

namespace game {
namespace {

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.min.x < b.Max().x && b.min.x < a.Max().x && a.min.y < b.Max().y && b.min.y < a.Max().y;
}

class CompletePageLayoutTest : public InGameFixture {
  protected:
    // The last level completed, with every step of the page shown.
    void CompleteAsLastLevel(bool vip) {
        Load(LevelLibrary::Get().LastLevel());
        GameData::SetVIPSession(vip ? 1 : 0);
        gm->OnLevelCompleted();
        Seconds(9);
    }
    std::vector<engine::Object*> ShownButtons() {
        std::vector<engine::Object*> out;
        for (engine::Button* b : gm->LevelCompletedPanel->GetComponentsInChildren<engine::Button>())
            if (b->GetObject().ActiveInHierarchy()) out.push_back(&b->GetObject());
        return out;
    }
};

TEST_F(CompletePageLayoutTest, TheVipBadgeCoversNoButtonWhilePulsing) {
    for (bool vip : {false, true}) {
        SCOPED_TRACE(vip ? "VIP" : "not VIP");
        CompleteAsLastLevel(vip);
        engine::Object& badge = *(vip ? gm->ifVip : gm->ifNoVip).Get();
        ASSERT_TRUE(badge.ActiveInHierarchy());
        const std::vector<engine::Object*> buttons = ShownButtons();
        ASSERT_EQ(buttons.size(), 5u);              // home, retry, NEXT, RATE US and the replay
        for (int frame = 0; frame < 80; ++frame) {  // longer than one pulse
            Frames(1);
            for (engine::Object* b : buttons)
                EXPECT_FALSE(Overlap(engine::ui::WorldRect(badge), engine::ui::WorldRect(*b)))
                    << b->name << " at frame " << frame;
        }
    }
}

TEST_F(CompletePageLayoutTest, RateUsTakesTheClickAndOpensTheStorePage) {
    CompleteAsLastLevel(false);
    engine::Object& rate = *gm->ratebyWin.Get();
    const engine::Vec2 at = engine::ui::ScreenRect(rate).Center();
    engine::Object* under = engine::ui::HitTest(at);
    ASSERT_NE(under, nullptr);
    EXPECT_TRUE(under == &rate || under->IsChildOf(rate)) << under->Path();
    engine::ScriptedInput hands;
    hands.Click(at, engine::kMousePointerId);
    Frames(2);
    EXPECT_TRUE(engine::Log::Contains("Open link"));
}

TEST_F(CompletePageLayoutTest, TheHudAndThePageShowTheCoinsPickedUpInTheLevel) {
    Load(1);
    EXPECT_EQ(DollarHandler::CoinsThisLevel(), 0);
    engine::Object* hud = engine.FindObject("CoinCount");
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->GetComponent<engine::Text>()->text, "0");
    DollarHandler::CoinsThisLevel() = 30;
    Frames(1);
    EXPECT_EQ(hud->GetComponent<engine::Text>()->text, "30");  // the HUD follows the pickups
    gm->OnLevelCompleted();
    Seconds(2);
    engine::Object* shown = engine.FindObject("CoinsEarnedTxt");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetComponent<engine::Text>()->text, "+30");
}

}  // namespace
}  // namespace game
