// What a level shows when it starts: its number and title, fading out, also on the pause page;
// and its own sky where it brings one.
#include "engine/render/sky.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/play/level_banner.h"
#include "tests/game/play/ingame_fixture.h"

namespace game {
namespace {

using LevelBannerTest = InGameFixture;

// Loads real levels and checks what the player sees at the start: the caption on the banner and
// the pause page, the banner's fade, and the current sky. Expected captions and the special sky
// are read from the level library, so edited titles or levels do not break the tests. The name
// lookup includes inactive objects, which the pause page's text needs.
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
    const float opaque = TextOf(engine, "LevelTitle").color.a;
    // Load has already run three frames, so this check falls just past 3 s, partway through the
    // fade. One second later the banner must be inactive, not merely transparent.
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
    // The stored number stays 99 while level 1 is played, so the banner must take its number and
    // title from the level shown.
    Load(99);
    EXPECT_EQ(TextOf(engine, "LevelTitle").text,
              "LEVEL 1 - " + LevelLibrary::Get().Level(1)->title);
    EXPECT_EQ(LevelBanner::Caption(99), "LEVEL 99");
}

TEST_F(LevelBannerTest, ANightLevelBringsItsOwnSkyOthersTheOneTheirNumberPicks) {
    // Only the first level with a sky of its own is loaded; the return ends the test there, and
    // the skip below is reached when there is none.
    for (const LevelData& l : LevelLibrary::Get().All()) {
        if (!l.sky) continue;
        Load(l.number);
        EXPECT_EQ(engine::Sky::Current().name, l.sky->name);
        // A sun weaker than 1 is what makes the sky count as night here.
        EXPECT_LT(engine::Sky::Current().sunIntensity, 1);
        return;
    }
    GTEST_SKIP() << "no level brings its own sky";
}

TEST_F(LevelBannerTest, ALevelWithoutItsOwnSkyKeepsTheSkyOfItsNumber) {
    Load(2);
    EXPECT_EQ(engine::Sky::Current().name, "Day");
}

}  // namespace
}  // namespace game
