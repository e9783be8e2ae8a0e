// The simulated network's settings from the command line, and the "ads" section of the dump.
#include "app/ads_subsystem.h"
#include "app/game_session.h"
#include "app/options.h"
#include "app/scenario.h"
#include "app/state_dump.h"
#include "tests/game/ads/ads_fixture.h"

namespace app {
namespace {

// Parses args as a command line, with a program name put in front as argv[0]. The subsystems are
// registered first so that the parser knows the ad options. A failed parse is recorded as a test
// failure but still yields default Options, so the caller goes on without reading an empty
// optional.
Options Parse(std::vector<const char*> args) {
    RegisterSubsystems();
    args.insert(args.begin(), "trailpark");
    std::string error;
    auto o = ParseOptions(static_cast<int>(args.size()), args.data(), error);
    EXPECT_TRUE(o) << error;
    return o.value_or(Options{});
}

TEST(AdOptionsTest, CommandLineSetsTheNetwork) {
    std::string error;
    const Options o = Parse({"--headless", "--ad-fill-rate", "0.25", "--ad-latency", "2",
                             "--ad-fail-show", "--ad-reward-watched", "no", "--ad-seed", "9",
                             "--ad-consent", "not-required", "--ad-init-fail"});
    const auto s = AdSettingsFromOptions(&o, error);
    EXPECT_EQ(error, "");
    EXPECT_DOUBLE_EQ(s.fillRate, 0.25);
    EXPECT_DOUBLE_EQ(s.loadLatency, 2);
    EXPECT_TRUE(s.failShow);
    EXPECT_FALSE(s.rewardWatched);
    EXPECT_EQ(s.seed, 9u);
    EXPECT_FALSE(s.consentRequired);
    EXPECT_TRUE(s.initFails);
    // Not given on the command line above: it follows from --headless.
    EXPECT_TRUE(s.autoClose);
}

TEST(AdOptionsTest, AutoCloseIsOnHeadlessAndOffInAWindowUnlessAsked) {
    struct Case {
        std::vector<const char*> args;
        bool autoClose;
    };
    // The first two rows fix the defaults; the last two ask for the opposite of each, so an
    // ignored answer would fail.
    const Case cases[] = {
        {{"--headless"}, true},
        {{}, false},
        {{"--ad-auto-close", "yes"}, true},
        {{"--headless", "--ad-auto-close", "no"}, false},
    };
    for (const Case& c : cases) {
        std::string error;
        const Options o = Parse(c.args);
        EXPECT_EQ(AdSettingsFromOptions(&o, error).autoClose, c.autoClose);
    }
    std::string error;
    EXPECT_TRUE(AdSettingsFromOptions(nullptr, error).autoClose);  // a session of a test
}

TEST(AdOptionsTest, HelpListsTheOptions) {
    RegisterSubsystems();
    const std::string help = HelpText();
    for (const char* name : {"--ad-fill-rate", "--ad-latency", "--ad-fail-show",
                             "--ad-reward-watched", "--ad-seed", "--ad-auto-close"}) {
        EXPECT_NE(help.find(name), std::string::npos) << name;
    }
    EXPECT_EQ(help.find("--ad-reward-watched Vads"), std::string::npos);  // a blank before help
}

TEST(AdDumpTest, SectionShowsHeldAdsFlagsAndBanners) {
    RegisterSubsystems();
    // The manager's instance is static and read below, so state left by an earlier case is cleared
    // before the session boots.
    game::AdmobManager::ResetStatics();
    GameSession session({});
    session.Boot();
    // 90 frames are 1.5 s, time for the first ads to load; the 40 after the banner request give it
    // about 0.67 s to appear.
    for (int i = 0; i < 90; ++i)
        session.Frame(1.0 / 60);
    game::AdmobManager::instance->LoadBannerAd();
    for (int i = 0; i < 40; ++i)
        session.Frame(1.0 / 60);
    const nlohmann::json ads = StateDump::Build()["ads"];
    // Dumped as a string, unlike the JSON booleans below.
    EXPECT_EQ(ads["initialized"], "true");
    EXPECT_EQ(ads["interstitial"]["showable"], true);
    EXPECT_EQ(ads["rewarded"]["showable"], true);
    // An ad lasts four hours from its load, 14400 s; the bound of 14340 s allows a minute for the
    // time since.
    EXPECT_GT(ads["appOpen"]["expiresInSeconds"].get<double>(), 4 * 3600 - 60);
    EXPECT_EQ(ads["isInterstitialIsShowing"], false);
    EXPECT_TRUE(ads["overlay"].is_null());
    // Asserted, because indexing a const json array past its end is undefined.
    ASSERT_EQ(ads["banners"].size(), 1u);
    EXPECT_EQ(ads["banners"][0]["position"], "Top");
    EXPECT_EQ(ads["banners"][0]["visible"], true);
    session.Shutdown();
}

}  // namespace
}  // namespace app
