// The dark veil behind a level's page covers the whole screen from the moment its page starts to
// scale in: it does not grow with the page's board.
#include <functional>

#include "engine/ui/layout.h"
#include "tests/game/play/ingame_fixture.h"

namespace game {
namespace {

class PageVeilTest : public InGameFixture {};

TEST_F(PageVeilTest, TheVeilCoversTheScreenWhileItsPageScalesIn) {
    struct Case {
        const char* page;
        std::function<void(GameManager&)> open;
    };
    const Case cases[] = {
        {"LevelFailed", [](GameManager& g) { g.ShowLevelFailed(); }},
        {"SaveMePanel", [](GameManager& g) { g.CheckForLevelFailedByTime(); }},
        {"SaveMeCrash", [](GameManager& g) { g.TweenSaveMeCrash(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        SetUp();
        Load(1);
        c.open(*gm);
        engine::Object* page = engine.FindObject(c.page, true);
        ASSERT_NE(page, nullptr);
        const auto halfway = [page] {
            const float s = page->LocalScale().x;
            return s > 0.2f && s < 0.8f;
        };
        ASSERT_TRUE(RunUntil(halfway, 6)) << "the page scales in";
        const engine::Rect veil = engine::ui::ScreenRect(*page->Find("Veil"));
        EXPECT_LE(veil.min.x, 1);
        EXPECT_LE(veil.min.y, 1);
        EXPECT_GE(veil.Max().x, 1919);
        EXPECT_GE(veil.Max().y, 1079);
        TearDown();
    }
}

}  // namespace
}  // namespace game
