// What a level shows when it starts: its number and title, fading out, also on the pause page;
// and the sky its number picks, in its own light where it brings one.
#include "engine/render/light_source.h"
#include "engine/render/sky.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/play/level_banner.h"
#include "game/vehicle/vehicle_factory.h"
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

// The level number picks one of the two skies; a night shows that sky darkened, in a dim
// moonlight and a haze of its own dome's colour.
TEST_F(LevelBannerTest, ANightLevelShowsTheSkyOfItsNumberInItsOwnLight) {
    for (const LevelData& l : LevelLibrary::Get().All()) {
        if (!l.light || l.light->preset != "night") continue;
        Load(l.number);
        const engine::SkyMaterial picked =
            l.number % 2 == 0 ? engine::SkyMaterial::Day() : engine::SkyMaterial::Evening();
        const engine::SkyMaterial& shown = engine::Sky::Current();
        EXPECT_EQ(shown.name, picked.name);
        EXPECT_LT(shown.sunIntensity, picked.sunIntensity);
        EXPECT_LT(shown.zenith.b, picked.zenith.b * 0.5f);
        EXPECT_LT(shown.groundHaze.r + shown.groundHaze.g + shown.groundHaze.b, 1);
        return;
    }
    GTEST_SKIP() << "no night level";
}

// At night the vehicle's headlamps shine ahead of it and the level's lamps are lit; by day
// neither light is on.
TEST_F(LevelBannerTest, TheHeadlightsAndTheLampsShineOnlyOnANightLevel) {
    const auto lit = [&](const char* what) {
        int n = 0;
        for (engine::LightSource* l : engine.FindObjectsOfType<engine::LightSource>()) {
            const bool beam = l->GetObject().name == kHeadlightsName;
            if (l->Enabled() && beam == (std::string(what) == "beam")) ++n;
        }
        return n;
    };
    for (const int level : {1, 13}) {
        SCOPED_TRACE(level);
        Load(level);
        const LevelData* data = LevelLibrary::Get().Level(level);
        const bool night = data->light && data->light->headlights;
        EXPECT_EQ(night, level == 13);
        EXPECT_EQ(lit("beam"), night ? 1 : 0);
        EXPECT_EQ(lit("lamps") > 0, night);
        // The beam points ahead of the vehicle and down a little.
        engine::Object* beam = gm->player->Find(kHeadlightsName);
        ASSERT_NE(beam, nullptr);
        const engine::Vec3 ahead = beam->Forward(), nose = gm->player->Forward();
        EXPECT_GT(glm::dot(ahead, nose), 0.95f);
        EXPECT_LT(ahead.y, -0.05f);
    }
}

TEST_F(LevelBannerTest, ALevelWithoutALightOfItsOwnShowsTheSkyOfItsNumberAsItIs) {
    for (const LevelData& l : LevelLibrary::Get().All()) {
        if (l.light) continue;
        Load(l.number);
        const engine::SkyMaterial picked =
            l.number % 2 == 0 ? engine::SkyMaterial::Day() : engine::SkyMaterial::Evening();
        EXPECT_EQ(engine::Sky::Current().name, picked.name);
        EXPECT_EQ(engine::Sky::Current().zenith, picked.zenith);
        return;
    }
}

}  // namespace
}  // namespace game
