// The level's number and title when the level starts, fading out, and on the pause page.
#include "game/play/level_banner.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/game/play/ingame_fixture.h"

namespace game {
namespace {

using LevelBannerTest = InGameFixture;

// Loads real levels and compares the banner's caption with the one on the pause page, then follows
// the banner as time passes. Text is looked up by object name, inactive objects included, because
// the pause page is still hidden when its caption is first read.
engine::Text& TextOf(engine::Engine& e, const char* name) {
    engine::Object* o = e.FindObject(name, true);
    EXPECT_NE(o, nullptr) << name;
    return *o->GetComponent<engine::Text>();
}

TEST_F(LevelBannerTest, TheStartShowsTheLevelsOwnTitleThenFadesItOut) {
    Load(6);
    const std::string caption = "LEVEL 6 - " + LevelLibrary::Get().Level(6)->title;
    engine::Object* banner = engine.FindObject("LevelBanner", true);
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->ActiveInHierarchy());
    EXPECT_EQ(TextOf(engine, "LevelTitle").text, caption);
    EXPECT_EQ(TextOf(engine, "PauseLevelTitle").text, caption);
    // The starting alpha is kept as the measure because it need not be 1. At 3 s the text is
    // between that and zero; at 4 s the banner is switched off.
    const float opaque = TextOf(engine, "LevelTitle").color.a;
    Seconds(3);  // fading
    EXPECT_TRUE(banner->ActiveSelf());
    EXPECT_LT(TextOf(engine, "LevelTitle").color.a, opaque);
    EXPECT_GT(TextOf(engine, "LevelTitle").color.a, 0);
    Seconds(1);
    EXPECT_FALSE(banner->ActiveSelf());
    // The pause page still names the level.
    gm->OnPauseBtn();
    Frames(2);
    EXPECT_TRUE(engine.FindObject("PauseLevelTitle", true)->ActiveInHierarchy());
    EXPECT_EQ(TextOf(engine, "PauseLevelTitle").text, caption);
}

TEST_F(LevelBannerTest, ALevelWithoutContentIsNamedByTheLevelShown) {
    // Level 99 has no content, so level 1 is played and named. Caption(99) itself gives the bare
    // number, with no title to add.
    Load(99);
    EXPECT_EQ(TextOf(engine, "LevelTitle").text,
              "LEVEL 1 - " + LevelLibrary::Get().Level(1)->title);
    EXPECT_EQ(LevelBanner::Caption(99), "LEVEL 99");
}

}  // namespace
}  // namespace game
