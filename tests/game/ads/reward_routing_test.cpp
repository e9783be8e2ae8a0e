/*
 * Checks how an earned reward reaches the level or menu controller, without an ad manager in the
 * scene. The facade keeps the reward type of the latest request, and the router reads it when a
 * watched video is reported, then passes the reward to the live controllers that type allows.
 * Tests create and destroy those controllers around the report and read their counters. The
 * remaining tests cover the pause lines, the ad units and the timed move from the boot scene to
 * the menu.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/ads/ad_controller.h"
#include "game/ads/call_backs_controller.h"
#include "game/menu/menu.h"
#include "game/play/game_manager.h"

namespace game {
namespace {

// A boot scene with the facade and the router, and a scene controller of either kind on demand.
class RewardRoutingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The log is shared by the whole process, so lines from earlier tests are removed first.
        engine::Log::Clear();
        facade = &engine::Object::Create("AdController").AddComponent<AdController>();
        router = &engine::Object::Create("AdsManager").AddComponent<CallBacksController>();
        engine.Frame(1.0 / 60);  // starts both
    }
    // Adds a new controller on each call; two calls leave two levels alive, which one test below
    // relies on.
    GameManager& Level() {
        return engine::Object::Create("GameManager").AddComponent<GameManager>();
    }
    Menu& MenuController() { return engine::Object::Create("Menu").AddComponent<Menu>(); }

    engine::Engine engine;
    AdController* facade = nullptr;
    CallBacksController* router = nullptr;
};

TEST_F(RewardRoutingTest, FacadeAndRouterPublishThemselvesAndSurvive) {
    EXPECT_EQ(AdController::instance.Get(), facade);
    EXPECT_EQ(CallBacksController::instance.Get(), router);
    EXPECT_EQ(engine.PersistentRoots().size(), 2u);
}

TEST_F(RewardRoutingTest, RoutesByRewardType) {
    struct Case {
        // A plain int, so that values such as -1 and 3 can be cast and shown to deliver nothing.
        int rewardType;
        bool levelAlive, menuAlive;
        int levelGets, menuGets;
    };
    // Type 2 reaches only a level, and type 1 reaches whichever controllers are alive: {1, true,
    // true, 1, 1} counts one reward in each from a single report. Types 0, 3 and -1 reach neither.
    const Case cases[] = {
        {2, true, false, 1, 0}, {2, false, true, 0, 0}, {1, true, false, 1, 0},
        {1, false, true, 0, 1}, {1, true, true, 1, 1},  {0, true, true, 0, 0},
        {3, true, true, 0, 0},  {-1, true, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("rewardType " + std::to_string(c.rewardType));
        GameManager* level = c.levelAlive ? &Level() : nullptr;
        Menu* menu = c.menuAlive ? &MenuController() : nullptr;
        facade->rewardType = static_cast<RewardType>(c.rewardType);
        router->CallBackVideoWatched();
        // A controller that was not created counts as 0, so its expected value must be 0 too.
        EXPECT_EQ(level ? level->videoRewardsReceived : 0, c.levelGets);
        EXPECT_EQ(menu ? menu->videoRewardsReceived : 0, c.menuGets);
        // Destroyed at once, without waiting for a frame, so the next case starts with no
        // controllers.
        if (level) engine.DestroyImmediate(level->GetObject());
        if (menu) engine.DestroyImmediate(menu->GetObject());
    }
}

TEST_F(RewardRoutingTest, AControllersHandlerGoesWithItAndRunsOnceAReward) {
    GameManager& old = Level();
    GameManager& next = Level();
    engine.DestroyImmediate(old.GetObject());  // its connection ends with it
    engine.Frame(1.0 / 60);                    // the scene start publishes the level again
    facade->rewardType = RewardType::InLevel;
    router->CallBackVideoWatched();
    // Exactly 1: the destroyed level's handler must neither run nor add a second delivery.
    EXPECT_EQ(next.videoRewardsReceived, 1);
    engine.DestroyImmediate(next.GetObject());
    router->CallBackVideoWatched();  // no level controller now: nothing happens
    Menu& menu = MenuController();
    facade->rewardType = RewardType::FrontEnd;
    router->CallBackVideoWatched();
    EXPECT_EQ(menu.videoRewardsReceived, 1);
}

TEST_F(RewardRoutingTest, ShowRewardAdRecordsTheTypeWithoutAnAdManager) {
    Menu& menu = MenuController();
    // No ad manager exists here, so nothing is shown; the calls only store the type. The second
    // call overwrites InLevel, and both reports below therefore go to the menu, giving 2.
    facade->ShowRewardAd(RewardType::InLevel);
    facade->ShowRewardAd(RewardType::FrontEnd);  // the later request decides
    EXPECT_EQ(facade->rewardType, RewardType::FrontEnd);
    router->CallBackVideoWatched();
    router->CallBackVideoWatched();  // a second report delivers again
    EXPECT_EQ(menu.videoRewardsReceived, 2);
}

TEST_F(RewardRoutingTest, RewardForADestroyedControllerIsDropped) {
    GameManager& level = Level();
    facade->ShowRewardAd(RewardType::InLevel);
    // Unlike DestroyImmediate, this is completed by the frame that follows, so the frame must run
    // before the report.
    engine.Destroy(level.GetObject());
    engine.Frame(1.0 / 60);
    router->CallBackVideoWatched();  // no live level controller: nothing happens, nothing crashes
    EXPECT_FALSE(GameManager::instance.Alive());
}

TEST_F(RewardRoutingTest, PauseAndResumeAreLogged) {
    engine.SetApplicationPaused(true);
    engine.SetApplicationPaused(false);
    const auto& lines = engine::Log::Lines();
    // Guards the index size() - 2, which would wrap around with fewer than two lines. Reading from
    // the end ignores whatever was logged before the pause.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2].text, "On Application Pause True");
    EXPECT_EQ(lines.back().text, "On Application Pause False");
}

TEST_F(RewardRoutingTest, TestUnitsAreTheDefaultsEitherWay) {
    const std::string interstitial = facade->InterstitialUnit();
    // The interstitial unit read with the switch on must equal the one read with it off.
    facade->useTestAds = false;
    EXPECT_EQ(facade->InterstitialUnit(), interstitial);
    EXPECT_EQ(facade->RewardUnit(), "ca-app-pub-3940256099942544/5224354917");
    EXPECT_EQ(facade->AppOpenUnit(), "ca-app-pub-3940256099942544/3419835294");
}

TEST(BootTest, MenuLoadsThreeSecondsAfterTheFacadeStarts) {
    engine::Engine engine;
    engine.RegisterScene(
        0, "Boot", [] { engine::Object::Create("AdController").AddComponent<AdController>(); });
    engine.RegisterScene(1, "Menu", [] {});
    engine.LoadSceneNow(0);
    // The facade starts in the first frame, so its 3 s wait ends at about 181/60 s. After 180
    // frames the boot scene must still be active, and the two frames below pass that point and let
    // the menu load.
    for (int i = 0; i < 180; ++i)
        engine.Frame(1.0 / 60);  // 3.0 s: the facade started at 1/60 s
    EXPECT_EQ(engine.ActiveScene().name, "Boot");
    engine.Frame(1.0 / 60);
    engine.Frame(1.0 / 60);
    EXPECT_EQ(engine.ActiveScene().name, "Menu");
    // The menu scene creates nothing, so the facade found here is the one from the boot scene,
    // kept across the change.
    EXPECT_NE(engine.FindObject("AdController"), nullptr);
}

}  // namespace
}  // namespace game
