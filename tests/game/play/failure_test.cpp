// Time-up and its coin and video continues, crashes before and after a save point, the crash
// continue and the level-failed page.
#include "engine/tween/tween.h"
#include "tests/game/play/plain_level_fixture.h"

namespace game {
namespace {

// Drives the level controller through its failures with real frame time. Each test starts level 1,
// brings on a time-up or a crash, moves the clock past the delay or page animation, then reads the
// pages, coins, stars and stored purpose. A video continue takes two steps: the request writes its
// purpose into rewardFor, and the reward callback, called here by hand, acts on it. Vehicles()
// must run before StartLevel(1) in tests that need a real vehicle to be replaced.
class FailureTest : public PlainLevelTest {
  protected:
    // A level whose time has just run out: the time-up page is coming up.
    void TimeUp() {
        // The limit is cut to one second after the start, so 2.1 s is enough to run out. The
        // further 1.1 s lets the page finish coming in, since isPageThere is set before the panel
        // counts as shown.
        StartLevel(1);
        gm.levelTime = 1;
        Seconds(2.1);
        ASSERT_TRUE(gm.isPageThere);
        Seconds(1.1);
        ASSERT_TRUE(Shown(gm.saveMePanel));
    }
    // Vehicle templates that make a named object; rally vehicle 1 is the player's.
    void Vehicles() {
        // Both vehicle lists get this recipe, and it captures the fixture, so vehiclesMade counts
        // the vehicles made from either.
        const auto recipe = [this]() -> engine::Object& {
            ++vehiclesMade;
            return engine::Object::Create("Player");
        };
        gm.rally = {engine::Template(), recipe};
        gm.retro = {engine::Template(), recipe};
        engine::Object& level = engine::Object::Create("Level1");
        level.SetActive(false);
        engine::Object& start = engine::Object::Create("StartPoint", &level);
        // Slot 0 stays empty because levels and start points are indexed by level number, which
        // begins at 1.
        gm.Levels = {nullptr, &level};
        gm.carPos = {nullptr, &start};
    }
    int vehiclesMade = 0;
};

TEST_F(FailureTest, CoinContinueNeedsTwoHundredCoins) {
    TimeUp();
    // 150 is below the price, so the call must take nothing and leave the page up. The later try
    // with exactly 200 shows that the limit is inclusive and the whole price is taken.
    GameData::SetCoins(150);
    gm.OnUseCoinsToContinue();
    EXPECT_EQ(GameData::GetCoins(), 150);
    EXPECT_TRUE(gm.isPageThere);
    Seconds(1.1);
    EXPECT_TRUE(Shown(gm.saveMePanel));

    GameData::SetCoins(200);
    gm.OnUseCoinsToContinue();
    EXPECT_EQ(GameData::GetCoins(), 0);
    EXPECT_FALSE(gm.isPageThere);
    EXPECT_TRUE(control->GetObject().ActiveSelf());
    Frame();
    // The timer shows whole seconds rounded down: one frame after the restart a little under 60 s
    // is left, which reads 0:59. levelTime is the allowance, not the time left, so it stays at 60.
    EXPECT_EQ(Timer(), "0:59");
    EXPECT_EQ(gm.levelTime, 60);
    Seconds(1.1);
    EXPECT_TRUE(Hidden(gm.saveMePanel));
}

TEST_F(FailureTest, AContinueRestoresWhiteAndGivesNoSecondWarning) {
    StartLevel(1);
    // The warning starts with five seconds left, here one second in, and beeps five times before
    // the time is up.
    gm.levelTime = 6;
    Seconds(8.1);  // warned, then time up
    ASSERT_EQ(beeps.size(), 5u);
    EXPECT_EQ(gm.timerText->color, (engine::Color{1, 0, 0, 1}));
    GameData::SetCoins(500);
    gm.OnUseCoinsToContinue();
    EXPECT_EQ(gm.timerText->color, engine::Color::white);
    // 60 - 57.5 leaves 2.5 s, well inside the five-second warning range, so an unchanged beep
    // count and a white timer prove that the warning stays off after a continue.
    Seconds(57.5);  // 2.5 s left
    EXPECT_EQ(Timer(), "0:02");
    EXPECT_EQ(beeps.size(), 5u);
    EXPECT_EQ(gm.timerText->color, engine::Color::white);
}

TEST_F(FailureTest, VideoContinueRecordsTheTimePurposeAndTheRewardContinues) {
    TimeUp();
    gm.OnWatchToContinue();
    EXPECT_EQ(gm.rewardFor, "Time");
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(gm.isPageThere);  // nothing until the reward
    gm.OnCallBackVideo();
    EXPECT_FALSE(gm.isPageThere);
    EXPECT_EQ(gm.levelTime, 60);
    EXPECT_EQ(gm.rewardFor, "Time");  // kept after the reward
    Seconds(1.1);
    EXPECT_TRUE(Hidden(gm.saveMePanel));
    EXPECT_TRUE(control->GetObject().ActiveSelf());
}

TEST_F(FailureTest, ClosingTheTimeUpPageFailsTheLevel) {
    TimeUp();
    gm.OnCloseSaveMe();
    EXPECT_TRUE(gm.isPageThere);  // set again by the level-failed page
    Seconds(1.1);
    EXPECT_TRUE(Hidden(gm.saveMePanel));
    EXPECT_TRUE(Shown(gm.levelFailedObj));
}

TEST_F(FailureTest, RewardsWithOtherPurposesGiveNothingHere) {
    StartLevel(1);
    // The purposes run in one level without a reset, so a coin or page given by one of them would
    // also show in the checks after it.
    for (const char* purpose : {"", "Level", "Car"}) {
        gm.rewardFor = purpose;
        gm.OnCallBackVideo();
        EXPECT_EQ(GameData::GetCoins(), 0) << purpose;
        EXPECT_FALSE(gm.isPageThere) << purpose;
    }
}

TEST_F(FailureTest, CrashBeforeASavePointFailsTheLevelTwoSecondsLater) {
    auto& ads = engine::Object::Create("AdController").AddComponent<AdController>();
    StartLevel(1);
    // Calls the ad controller has pending after the start are dropped, so that the request counted
    // below can be put down to the crash.
    ads.CancelInvoke();
    gm.LevelFailedByCrash();
    EXPECT_TRUE(crash->IsPlaying() || crash->clip == nullptr);
    Seconds(1.9);
    EXPECT_FALSE(gm.isPageThere);
    // Stepping frame by frame stops on the very frame the page comes up. The next two checks need
    // that, as the ad request must be absent on this frame and present on the next.
    for (int i = 0; i < 20 && !gm.isPageThere; ++i)
        Frame();
    EXPECT_TRUE(gm.isPageThere);
    EXPECT_EQ(gm.interstitialsAsked, 0);
    Frame();
    EXPECT_EQ(gm.interstitialsAsked, 1);  // on the following frame
    Seconds(1.1);
    EXPECT_TRUE(Shown(gm.levelFailedObj));
    EXPECT_TRUE(Hidden(gm.saveMeCrash));
    EXPECT_FALSE(control->GetObject().ActiveSelf());
}

TEST_F(FailureTest, CrashAfterASavePointOffersTheCrashContinue) {
    StartLevel(1);
    // The flag is stored as text, and it alone turns the crash from a failed level into an offer
    // to continue.
    GameData::SetCanSavePlayerTo("true");
    gm.LevelFailedByCrash();
    Seconds(2.05);
    EXPECT_FALSE(gm.isPageThere);  // the crash continue page is no end-of-level page
    Seconds(1.1);
    EXPECT_TRUE(Shown(gm.saveMeCrash));
    EXPECT_EQ(gm.noThanksSC->LocalScale().x, 0);  // the decline button grows in 3 s later
    // The page is due 2 s after the crash and the button 3 s after that, at about 5 s. The checks
    // fall at 3.15 s (still zero), 5.65 s (growing) and 6.65 s (full size).
    Seconds(2.5);
    EXPECT_GT(gm.noThanksSC->LocalScale().x, 0);
    Seconds(1);
    EXPECT_TRUE(Shown(gm.noThanksSC));
    // Declining fails the level.
    gm.OnCancleSaveMeCrash();
    EXPECT_TRUE(gm.isPageThere);
    Seconds(1.1);
    EXPECT_TRUE(Hidden(gm.saveMeCrash));
    EXPECT_TRUE(Shown(gm.levelFailedObj));
}

TEST_F(FailureTest, CrashesWhileAnEndPageIsUpAreIgnored) {
    StartLevel(1);
    // Only the flag is set, with no page built, which shows that the flag by itself blocks the
    // sound and both possible results.
    gm.isPageThere = true;
    gm.LevelFailedByCrash();
    EXPECT_FALSE(gm.IsInvoking("ShowLevelFailed"));
    EXPECT_FALSE(gm.IsInvoking("TweenSaveMeCrash"));
    EXPECT_FALSE(crash->IsPlaying());
}

TEST_F(FailureTest, EveryCrashSchedulesItsOwnResult) {
    StartLevel(1);
    GameData::SetCanSavePlayerTo("true");
    gm.LevelFailedByCrash();
    Seconds(0.5);
    gm.LevelFailedByCrash();
    // The crashes at 0 and 0.5 s are due at 2 and 2.5 s. At 2.05 s the first has fired and one
    // call is left; at 2.55 s none is. A second crash neither replaces nor delays the first.
    Seconds(1.55);
    EXPECT_TRUE(gm.IsInvoking("TweenSaveMeCrash"));  // the second one is still to come
    Seconds(0.5);
    EXPECT_FALSE(gm.IsInvoking("TweenSaveMeCrash"));
}

TEST_F(FailureTest, CrashContinueAsksForAVideoAndPutsANewVehicleAtTheSavePoint) {
    Vehicles();
    StartLevel(1);
    ASSERT_TRUE(gm.player.Alive());
    // This second reference keeps watching the first vehicle after gm.player moves on to the new
    // one, so its removal can be checked.
    engine::Ref<engine::Object> first = gm.player;
    engine::Object& point = engine::Object::Create("SavePoint");
    point.SetPosition({12, 1, 40});
    point.SetEulerAngles({0, 90, 0});
    GameData::SetSavePointData(point);
    GameData::SetCanSavePlayerTo("true");
    engine::Object& cone = engine::Object::Create("Cone");
    // The object that was hit starts out hidden; the continue must show it again and clear
    // crashCollider.
    cone.SetActive(false);
    gm.crashCollider = &cone;
    Seconds(1);
    const float clock = gm.currentTime;

    gm.OnSaveMeCrash();
    EXPECT_EQ(gm.rewardFor, "SavePlayer");
    gm.OnCallBackVideo();
    // Unlike the "Time" purpose, which is kept, this one is cleared once used, so a repeated
    // callback would not continue again.
    EXPECT_EQ(gm.rewardFor, "");
    Frame();
    EXPECT_FALSE(first.Alive());
    ASSERT_TRUE(gm.player.Alive());
    EXPECT_EQ(vehiclesMade, 2);
    const engine::Vec3 p = gm.player->Position();
    EXPECT_NEAR(p.x, 12, 1e-4);
    EXPECT_NEAR(p.y, 6, 1e-4);  // five above the save point
    EXPECT_NEAR(p.z, 40, 1e-4);
    EXPECT_NEAR(gm.player->EulerAngles().y, 90, 0.01);
    EXPECT_TRUE(cone.ActiveSelf());
    EXPECT_FALSE(gm.crashCollider.Alive());
    EXPECT_LT(gm.currentTime, clock);  // the clock went on
    EXPECT_EQ(GameData::canSavePlayer(), true);
}

TEST_F(FailureTest, CrashContinuesCostAStarWhileMoreThanTwoRemain) {
    // Each row holds the stars at the start and after each of two continues. From 3 the first
    // continue takes one and the second takes none, giving 2 and 2; from 6 both take one, giving 5
    // and 4.
    const std::pair<int, std::vector<int>> cases[] = {
        {4, {3, 2}},
        {3, {2, 2}},
        {6, {5, 4}},
        {2, {2, 2}},
    };
    Vehicles();
    StartLevel(1);
    for (const auto& [start, after] : cases) {
        GameData::starCollected() = start;
        for (int expected : after) {
            // The purpose has to be set again for each continue, because the reward clears it.
            gm.rewardFor = "SavePlayer";
            gm.OnCallBackVideo();
            EXPECT_EQ(GameData::starCollected(), expected) << "from " << start;
        }
    }
}

TEST_F(FailureTest, CrashContinueWithoutAReachedSavePointStandsUpright) {
    Vehicles();
    StartLevel(1);
    // The continue is called directly, with no save point stored. The rotation must then be the
    // identity (w = 1), and the height is 0 plus the usual lift of five.
    gm.OnSaveMeCallBackContinue();
    ASSERT_TRUE(gm.player.Alive());
    const engine::Quat q = gm.player->Rotation();
    EXPECT_TRUE(std::isfinite(q.w));
    EXPECT_NEAR(q.w, 1, 1e-5);
    EXPECT_NEAR(gm.player->Position().y, 5, 1e-4);
}

TEST_F(FailureTest, RetryFromTheLevelFailedPageReloadsTheLevel) {
    StartLevel(1);
    gm.ShowLevelFailed();
    Seconds(1.1);
    gm.OnRetryFail();
    Seconds(1.1);
    EXPECT_TRUE(Hidden(gm.levelFailedObj));
    // The page is gone before the scene changes, so the panel is checked first; after the load gm
    // must not be touched. The exact text also shows that just one scene was loaded.
    Seconds(3.5);
    EXPECT_EQ(loaded, "InGame;");  // the scene and this controller are gone now
}

TEST_F(FailureTest, HomeFromTheLevelFailedPageGoesToTheMenu) {
    StartLevel(1);
    gm.ShowLevelFailed();
    Seconds(1.1);
    gm.OnHomeFail();
    Seconds(1.1);
    EXPECT_TRUE(Hidden(gm.levelFailedObj));
    Seconds(4.1);
    EXPECT_EQ(loaded, "Menu;");
}

TEST_F(FailureTest, LevelFailedStopsTheWarningAndPlaysItsJingleWithMusic) {
    StartLevel(1);
    engine::Prefs::SetString("Music", "On");
    gm.levelTime = 6;
    Seconds(1.5);  // warning running since 1 s
    ASSERT_EQ(beeps.size(), 1u);
    gm.ShowLevelFailed();
    // Five more seconds would bring the other four beeps and pass the six-second limit, so a count
    // still at one shows that the warning was stopped.
    Seconds(5);
    EXPECT_EQ(beeps.size(), 1u);
    EXPECT_TRUE(gm.levelFailedObj->GetComponent<engine::AudioSource>()->Enabled());
}

}  // namespace
}  // namespace game
