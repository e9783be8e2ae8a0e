// The countdown, its display and warning, pause and the back key, and the leaving routines.
#include <algorithm>
#include <set>
#include <string>

#include "engine/audio/audio_listener.h"
#include "engine/input/scripted_input.h"
#include "engine/tween/tween.h"
#include "tests/game/play/plain_level_fixture.h"

namespace game {
namespace {

using TimerTest = PlainLevelTest;

// Calls the static lookup directly, with no scene. The cases sit at the edges of the table: 1 to 3
// share 180 s, 5 to 7 share 220 s, 11 and 15 give 280 s, 16 and 20 give 300 s. A negative number
// gets the same 340 s as 21 and 1000, so an out-of-range level still has a time.
TEST(LevelTimeTable, SecondsByStoredLevel) {
    const std::pair<int, float> cases[] = {
        {0, 145},  {1, 180},  {2, 180},  {3, 180},  {4, 240},  {5, 220},
        {6, 220},  {7, 220},  {8, 200},  {9, 280},  {10, 360}, {11, 280},
        {15, 280}, {16, 300}, {20, 300}, {21, 340}, {-1, 340}, {1000, 340},
    };
    for (const auto& [level, seconds] : cases) {
        EXPECT_EQ(GameManager::LevelTimeFor(level), seconds) << "level " << level;
    }
}

// Seconds are cut, not rounded: 59.99 stays 0:59 and 0.4 reads 0:00. Minutes take no leading zero
// and may grow to two digits, so 600.5 reads 10:00.
TEST(TimerDisplay, MinutesAndTwoDigitSeconds) {
    const std::pair<float, const char*> cases[] = {
        {145, "2:25"}, {65.5f, "1:05"}, {60, "1:00"},  {59.99f, "0:59"},
        {5, "0:05"},   {0.4f, "0:00"},  {360, "6:00"}, {600.5f, "10:00"},
    };
    for (const auto& [t, text] : cases)
        EXPECT_EQ(GameManager::FormatTime(t), text) << t;
}

// With no level stored, the lookup falls back to level 0 and its 145 s. StartTimer reads the
// stored level afresh, so storing 10 and calling it gives 360 s.
TEST_F(TimerTest, AbsentLevelGetsTheLevelZeroTime) {
    Frame();
    gm.StartGame();
    EXPECT_EQ(gm.levelTime, 145);
    engine::Prefs::SetInt("Level", 10);
    gm.StartTimer();
    EXPECT_EQ(gm.levelTime, 360);
}

TEST_F(TimerTest, StartGameRunsTheCountdownAndShowsTheControls) {
    engine::Prefs::SetInt("Level", 1);
    // The scene start runs in this frame and hides the controls, so StartGame has to come after
    // it.
    Frame();
    EXPECT_TRUE(gm.stopTimer);
    EXPECT_FALSE(control->GetObject().ActiveSelf());  // hidden by the scene start
    EXPECT_FALSE(drawn->Enabled());
    gm.StartGame();
    EXPECT_TRUE(control->GetObject().ActiveSelf());
    EXPECT_TRUE(drawn->Enabled());
    Seconds(1);
    EXPECT_EQ(Timer(), "2:59");
    EXPECT_NEAR(gm.currentTime, 179, 0.02);
}

// StartTimer only sets the clock going; showing the controls belongs to StartGame.
TEST_F(TimerTest, StartTimerLeavesTheControlsAlone) {
    Frame();
    gm.StartTimer();
    EXPECT_FALSE(gm.stopTimer);
    EXPECT_FALSE(control->GetObject().ActiveSelf());
}

TEST_F(TimerTest, FiveSecondWarningBeepsFiveTimesOnceAndTurnsTheTextRed) {
    StartLevel(1);
    // The time left is levelTime less the time run, so lowering it after the start shortens the
    // countdown: 10 here leaves 5.1 s after 4.9 s.
    gm.levelTime = 10;
    Seconds(4.9);
    EXPECT_TRUE(beeps.empty());
    EXPECT_EQ(Timer(), "0:05");
    // At 5.1 s in, 4.9 s are left, so the five-second mark is just behind.
    Seconds(0.2);
    ASSERT_EQ(beeps.size(), 1u);
    EXPECT_EQ(gm.timerText->color, (engine::Color{1, 0, 0, 1}));
    // The beeps fall from about 5 s to about 9 s, so by 10.1 s all five are in.
    Seconds(5);
    ASSERT_EQ(beeps.size(), 5u);
    for (std::size_t i = 1; i < beeps.size(); ++i)
        EXPECT_NEAR(beeps[i] - beeps[i - 1], 1, 0.02);
    Seconds(3);
    EXPECT_EQ(beeps.size(), 5u);
}

TEST_F(TimerTest, NoWarningWhileAPageIsUp) {
    StartLevel(1);
    gm.levelTime = 10;
    // The page is up before the five-second mark, and the 8 s run well past it.
    gm.isPageThere = true;
    Seconds(8);
    EXPECT_TRUE(beeps.empty());
}

// The two seconds count from the start of the countdown, not from its end: with 1 s on the clock
// the page is absent at 1.9 s and there at 2.1 s, not at 3 s. The zeros are a text of their own,
// since FormatTime would give 0:00.
TEST_F(TimerTest, TimeUpShowsZerosAndWaitsTwoSecondsFromTheStart) {
    StartLevel(1);
    gm.levelTime = 1;
    Seconds(1.1);
    EXPECT_EQ(Timer(), "00:00");
    EXPECT_FALSE(gm.isPageThere);
    Seconds(0.8);  // 1.9 s since the start
    EXPECT_FALSE(gm.isPageThere);
    Seconds(0.2);
    EXPECT_TRUE(gm.isPageThere);
    Seconds(1.1);  // the time-up page has grown in
    EXPECT_TRUE(Shown(gm.saveMePanel));
    EXPECT_FALSE(control->GetObject().ActiveSelf());
    // The countdown runs on underneath, the display stays at zeros.
    Seconds(2);
    EXPECT_EQ(Timer(), "00:00");
    // By now 5.2 s have run on a 1 s clock, so about -4.2 is left.
    EXPECT_LT(gm.currentTime, -2);
}

TEST_F(TimerTest, TimeUpHandsOverOnce) {
    StartLevel(1);
    gm.levelTime = 0.5f;
    int ups = 0;
    // Time is up at 0.5 s and the page comes at 2 s, so its tween is already under way when the
    // counting begins.
    Seconds(2.1);
    for (int i = 0; i < 120; ++i) {
        const bool before = engine::IsTweening(*gm.saveMePanel);
        Frame();
        // Counts a frame in which the tween goes from idle to running, which is how a repeated
        // hand-over would show.
        ups += !before && engine::IsTweening(*gm.saveMePanel);
    }
    EXPECT_EQ(ups, 0);  // no second time-up page tween after the first
    EXPECT_TRUE(Shown(gm.saveMePanel));
}

TEST_F(TimerTest, PauseHoldsTheCountdownRoutinesDelayedCallsAndTweens) {
    StartLevel(1);
    gm.levelTime = 15;
    Seconds(5);       // 10 s left
    gm.OnParkGear();  // nothing: not in the spot
    gm.isStay = true;
    gm.OnParkGear();  // the parking check starts
    // The parking check, this delayed call and the tween below all start just before the pause, so
    // progress in any of them during the next 60 s would mean time leaked through.
    gm.Invoke("ShowLevelFailed", 0.5f);
    engine::ScaleTo(*gm.levelFailedObj, engine::Vec3(1), {1, 0, "linear"});
    gm.OnPauseBtn();
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    EXPECT_EQ(engine::AudioListener::Volume(), 0);
    EXPECT_TRUE(gm.pausePanel->ActiveSelf());
    EXPECT_FALSE(control->GetObject().ActiveSelf());
    const std::string shown = Timer();
    Seconds(60);
    EXPECT_EQ(Timer(), shown);
    EXPECT_NEAR(gm.currentTime, 10, 0.05);
    EXPECT_EQ(gm.parkingImage->FillAmount(), 0);
    EXPECT_FALSE(gm.isPageThere);
    EXPECT_EQ(gm.levelFailedObj->LocalScale().x, 0);
    gm.OnHidePause();
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    EXPECT_FALSE(gm.pausePanel->ActiveSelf());
    EXPECT_TRUE(control->GetObject().ActiveSelf());
    Seconds(1.1);
    // The 60 s spent paused are not caught up: 10 s less the 1.1 s since resuming leaves 8.9 s.
    EXPECT_NEAR(gm.currentTime, 8.9, 0.05);
    EXPECT_EQ(gm.parkingImage->FillAmount(), 0.35f);
    EXPECT_TRUE(gm.isPageThere);  // the delayed call came once time ran again
}

// Pausing mutes the listener. Resuming reads the setting again, and of these values only "On"
// brings the volume back to 1.
TEST_F(TimerTest, ResumingSetsTheListenerFromTheSoundSetting) {
    StartLevel(1);
    for (const char* sound : {"On", "Off", ""}) {
        engine::Prefs::SetString("Sound", sound);
        gm.OnPauseBtn();
        gm.OnHidePause();
        EXPECT_EQ(engine::AudioListener::Volume(), std::string(sound) == "On" ? 1 : 0) << sound;
    }
}

TEST_F(TimerTest, PausingAsksForAnInterstitialOnTheNextFrameEvenWhilePaused) {
    auto& ads = engine::Object::Create("AdController").AddComponent<AdController>();
    StartLevel(1);
    ads.CancelInvoke();  // no menu load three seconds in
    gm.OnPauseBtn();
    EXPECT_EQ(gm.interstitialsAsked, 0);
    // The time scale is 0 here, so the request has to wait on a frame and not on scaled seconds.
    Frame();
    EXPECT_EQ(gm.interstitialsAsked, 1);
}

TEST_F(TimerTest, BackKeyTogglesPauseAndGoesHomeFromAPage) {
    StartLevel(1);
    // A tap is down in one frame and up in the next.
    engine::ScriptedInput keys;
    keys.Back();
    Frame(2);
    EXPECT_TRUE(gm.pausePanel->ActiveSelf());
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    keys.Back();
    Frame(2);
    EXPECT_FALSE(gm.pausePanel->ActiveSelf());
    EXPECT_EQ(engine::Time::TimeScale(), 1);

    // With a page up, the back key leads home; twice starts two routines, one menu load.
    gm.isPageThere = true;
    keys.Back();
    Frame(2);
    EXPECT_TRUE(gm.loadingPanel->ActiveSelf());
    Seconds(1);
    keys.Back();
    Frame(2);
    // A little over 5.2 s after the first press the first routine's load has come, while the
    // second routine, started a second later, is still waiting.
    Seconds(4.2);
    EXPECT_EQ(loaded, "Menu;");
}

TEST_F(TimerTest, LoadingRoutinesShowATipAndLeaveOnTime) {
    StartLevel(1);
    gm.StartRoutine(gm.LoadMenu());
    EXPECT_TRUE(gm.loadingPanel->ActiveSelf());
    EXPECT_NE(std::find(gm.msg.begin(), gm.msg.end(), gm.loadingMsg->text), gm.msg.end());
    Seconds(5.05);
    EXPECT_EQ(loaded, "");
    Seconds(0.1);
    EXPECT_EQ(loaded, "Menu;");
}

TEST_F(TimerTest, RetryReloadsTheLevelAfterFourAndAHalfSeconds) {
    StartLevel(1);
    gm.OnPauseBtn();
    gm.OnRetryPause();
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    EXPECT_FALSE(gm.pausePanel->ActiveSelf());
    Seconds(4.45);
    EXPECT_EQ(loaded, "");
    Seconds(0.1);
    EXPECT_EQ(loaded, "InGame;");
}

// The loading page's tip is drawn from the eight tips, the first and the last among them.
TEST_F(TimerTest, TheLoadingPageShowsEachOfTheEightTipsAndNoOther) {
    const std::set<std::string> tips{
        "Always choose fastest vehicles to complete on time",
        "Use of Seat Belt Safety Restraint Saves Lives",
        "Wearing your seat belt is legally required and for good reason",
        "Wear Your Seat Belt While Driving",
        "Upgrade your  vehicle for better performance ",
        "Rate if you like the game, Rating will help improve the game ",
        "Follow us on facebook to get new free games",
        "Subscribe to our channel for tip and trick for game play",
    };
    StartLevel(1);
    std::set<std::string> shown;
    // Draws until eight different texts are seen, with 200 as the limit so that a tip that cannot
    // come up fails the test instead of hanging it.
    for (int i = 0; i < 200 && shown.size() < tips.size(); ++i) {
        // Cleared so that a tip left from the previous draw cannot pass for a new one.
        gm.loadingMsg->text.clear();
        // Stopping the routine at once keeps the repeated draws from loading the menu.
        gm.StopRoutine(gm.StartRoutine(gm.LoadMenu()));  // the tip is set as the page comes up
        shown.insert(gm.loadingMsg->text);
    }
    EXPECT_EQ(shown, tips);
}

TEST_F(TimerTest, DirectionHintsShowTheirPictureAndKeepItForAnUnknownNumber) {
    StartLevel(1);
    gm.ShowDirection(2);
    EXPECT_TRUE(gm.directionImage->Enabled());
    EXPECT_EQ(gm.directionImage->texture, "right");
    gm.ShowDirection(9);
    EXPECT_EQ(gm.directionImage->texture, "right");
    gm.ShowDirection(-1);
    EXPECT_EQ(gm.directionImage->texture, "right");
}

TEST_F(TimerTest, ClicksSurviveTheSceneLoad) {
    StartLevel(1);
    gm.OnClick();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(engine.PersistentRoots().back()->name, "ButtonClick");
}

}  // namespace
}  // namespace game
