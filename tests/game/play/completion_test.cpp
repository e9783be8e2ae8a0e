// The parking spot, the four-second check, the finish trigger, scoring and the level-complete
// page with its count-ups and buttons.
#include <climits>
#include <map>

#include "content/level_data.h"
#include "engine/anim/animator.h"
#include "tests/game/play/plain_level_fixture.h"

namespace game {
namespace {

// Takes a GameManager through the end of a level by calling its hooks directly instead of driving
// into the spot. Parking works in two stages: the three parts of the spot together set isStay, and
// a shift into P while it holds starts a timed check that ends in the completed page. The finish
// trigger reaches the same page through its own one-second routine. From there the tests follow
// the score into the stored values, the count-ups on the page and the buttons that leave it.
// GameData and Prefs hold state shared by these steps, so a test with several cases sets them
// again for each case.
class CompletionTest : public PlainLevelTest {
  protected:
    // Reports all three parts as entered. Reporting a part that is already in changes nothing, so
    // a test can call this again to fill in whatever is missing.
    void Stand() {
        for (const char* part : {"Front", "Back", "Middle"})
            gm.OnPark(part);
    }
    int Level() const { return GameData::GetLevel(); }
};

TEST_F(CompletionTest, StandingNeedsAllThreePartsAndLeavingAnyClearsIt) {
    StartLevel(1);
    gm.OnPark("Front");
    gm.OnPark("Back");
    EXPECT_FALSE(gm.isStay);
    gm.OnPark("Sideways");  // not a part of the spot
    EXPECT_FALSE(gm.isStay);
    gm.OnPark("Middle");
    EXPECT_TRUE(gm.isStay);
    // Takes out one part at a time, so isStay has to depend on each of the three and not just on
    // the last one entered.
    for (const char* part : {"Front", "Back", "Middle"}) {
        SCOPED_TRACE(part);
        Stand();
        gm.OnNotPark(part);
        EXPECT_FALSE(gm.isStay);
        gm.OnPark(part);  // back in: standing again
        EXPECT_TRUE(gm.isStay);
    }
    // Part names are matched by exact case, so this call clears neither the standing flag nor the
    // flag of the front part.
    gm.OnNotPark("front");  // wrong case: nothing at all
    EXPECT_TRUE(gm.isStay);
    EXPECT_TRUE(gm.isFront);
}

TEST_F(CompletionTest, ShiftIntoParkWhileStandingCompletesFourSecondsLater) {
    StartLevel(4);
    Stand();
    gm.OnParkGear();
    EXPECT_TRUE(gm.parkingImage->GetObject().ActiveSelf());
    // Pairs of seconds since the shift and the ring's fill at that moment. The fill jumps once a
    // second, so 0.95 s still reads 0 and 1.1 s already reads 0.35.
    const std::pair<double, float> fills[] = {{0.95, 0}, {1.1, 0.35f}, {2.1, 0.7f}, {3.1, 1}};
    double at = 0;
    for (const auto& [t, fill] : fills) {
        // The times count from the shift, so each pass waits for the difference alone: 0.95, then
        // 0.15, then 1.0 twice. The loop ends at 3.1 s.
        Seconds(t - at);
        at = t;
        EXPECT_EQ(gm.parkingImage->FillAmount(), fill) << t;
    }
    EXPECT_FALSE(control->GetObject().ActiveSelf());  // the controls go at the full ring
    EXPECT_FALSE(gm.isPageThere);
    Seconds(0.85);  // 3.95 s
    EXPECT_FALSE(gm.isPageThere);
    Seconds(0.1);
    EXPECT_TRUE(gm.isPageThere);
    EXPECT_TRUE(gm.LevelCompletedPanel->ActiveSelf());
    EXPECT_TRUE(gm.blackFadeCom->ActiveSelf());
    EXPECT_TRUE(gm.levelcleared->ActiveSelf());
    EXPECT_FALSE(gm.gamewin->ActiveSelf());
    // The second argument is the level mode. Completing level 4 in mode 1 opens level 5 in that
    // mode.
    EXPECT_TRUE(GameData::IsLevelUnlock(5, 1));
}

TEST_F(CompletionTest, LeavingTheSpotDuringTheCheckCancelsItAndHidesTheRing) {
    StartLevel(2);
    Stand();
    gm.OnParkGear();
    Seconds(2);
    gm.OnNotPark("Middle");
    EXPECT_FALSE(gm.parkingImage->GetObject().ActiveSelf());
    // The fill goes back to 0 along with the hiding, so the next check does not begin with a
    // partly filled ring.
    EXPECT_EQ(gm.parkingImage->FillAmount(), 0);
    // Two seconds had run before the exit, so five more go well past the moment when the cancelled
    // check would have completed.
    Seconds(5);
    EXPECT_FALSE(gm.isPageThere);
    // Back in the spot: nothing runs until the next shift into P.
    gm.OnPark("Middle");
    Seconds(5);
    EXPECT_FALSE(gm.isPageThere);
    gm.OnParkGear();
    Seconds(4.1);
    EXPECT_TRUE(gm.isPageThere);
}

// A shift into P is judged at the moment it happens and is not remembered. Filling the spot
// afterwards must not start the check, and six seconds is longer than a check takes.
TEST_F(CompletionTest, ShiftBeforeStandingStartsNothing) {
    StartLevel(2);
    gm.OnPark("Front");
    gm.OnParkGear();
    EXPECT_FALSE(gm.parkingImage->GetObject().ActiveSelf());
    gm.OnPark("Back");
    gm.OnPark("Middle");
    Seconds(6);
    EXPECT_FALSE(gm.isPageThere);
}

TEST_F(CompletionTest, ASecondRequestRestartsTheCheck) {
    StartLevel(2);
    Stand();
    gm.OnParkGear();
    Frame(9);  // 0.15 s later, as when the lever passes D on the way from R to P
    gm.OnParkGear();
    // This is 4.05 s after the first shift but 3.9 s after the second. A page here would mean that
    // the first check was still running beside the new one.
    Seconds(3.9);
    EXPECT_FALSE(gm.isPageThere);
    // Now 4.05 s after the second shift, just past its four seconds.
    Seconds(0.15);
    EXPECT_TRUE(gm.isPageThere);
}

TEST_F(CompletionTest, FinishTriggerCompletesAfterOneSecondAndOnlyOnce) {
    StartLevel(3);
    gm.OnFinished();
    Frame();
    gm.OnFinished();  // a second entry: its own routine, ignored completion
    EXPECT_FALSE(control->GetObject().ActiveSelf());
    Seconds(0.9);
    EXPECT_FALSE(gm.isPageThere);
    // With the frame between the two entries this is about 1.07 s after the first and 1.05 s after
    // the second, so both one-second waits are over.
    Seconds(0.15);
    EXPECT_TRUE(gm.isPageThere);
    const int total = GameData::GetTotalScore();
    Seconds(1);
    EXPECT_EQ(GameData::GetTotalScore(), total);  // scored once
}

// isPageThere is the guard: a completion that arrives while it is set returns before showing the
// page and before unlocking the next level, so level 4 stays locked.
TEST_F(CompletionTest, NoCompletionWhileAPageIsUp) {
    StartLevel(3);
    gm.isPageThere = true;
    gm.OnLevelCompleted();
    EXPECT_FALSE(gm.LevelCompletedPanel->ActiveSelf());
    EXPECT_FALSE(GameData::IsLevelUnlock(4, 1));
}

// Score = whole seconds of play x 20 x VIP factor x stars.
struct ScoreCase {
    const char* name;
    double playSeconds;
    int stars;
    bool vip;
    bool vipSession;
    int score;
};

TEST_F(CompletionTest, ScoreFromTimeStarsAndVip) {
    // The time is cut to whole seconds before multiplying: 42.7 s with three stars gives 42 x 20 x
    // 3 = 2520. VIP or a VIP session doubles that to 5040, and 0.5 s counts as 0 whatever the
    // stars.
    const ScoreCase cases[] = {
        {"three stars", 42.7, 3, false, false, 2520},
        {"a star pickup", 42.7, 4, false, false, 3360},
        {"VIP", 42.7, 3, true, false, 5040},
        {"VIP session", 42.7, 3, false, true, 5040},
        {"under a second", 0.5, 3, false, false, 0},
        {"after a crash continue", 10.2, 2, false, false, 400},
    };
    for (const ScoreCase& c : cases) {
        SCOPED_TRACE(c.name);
        // SetScore adds to the stored total, so each case needs an empty store; otherwise the
        // second case would read 2520 + 3360. The level is written after the reset because the
        // reset would lose it.
        engine::Prefs::Use(nullptr);
        GameData::ResetStaticsForTests();
        engine::Prefs::SetInt("Level", 5);
        gm.isPageThere = false;
        GameData::SetVIPTo(c.vip ? 1 : 0);
        GameData::SetVIPSession(c.vipSession ? 1 : 0);
        // Moving the start back stands in for playing: SetScore takes the play time as the current
        // game time minus _startTime.
        gm._startTime = engine::Time::GameTime() - c.playSeconds;
        GameData::starCollected() = c.stars;
        gm.SetScore();
        EXPECT_EQ(gm.animatedScore, c.score);
        EXPECT_EQ(GameData::GetLevelBest(5, 1), c.score);
        EXPECT_EQ(GameData::GetTotalScore(), c.score);
        EXPECT_EQ(GameData::GetCurrentLevelStar(5, 1), c.stars);
        EXPECT_TRUE(engine::Log::Contains("Score is " + std::to_string(c.score)));
    }
}

TEST_F(CompletionTest, BestScoreTiesRewriteLowerScoresKeepAndStarsAlwaysStore) {
    StartLevel(2);
    // The argument orders differ: the best score takes score, level, mode, while the stars take
    // level, stars, mode.
    GameData::SetLevelBest(2000, 2, 1);
    GameData::SetCurrentLevelStar(2, 5, 1);
    GameData::SetTotalScore(100);
    // The extra half second keeps the play time away from a whole number, so a small rounding
    // error cannot turn 20 seconds into 19.
    gm._startTime = engine::Time::GameTime() - 20.5;
    GameData::starCollected() = 5;  // 20 x 20 x 5 = 2000: a tie
    gm.SetScore();
    EXPECT_EQ(GameData::GetLevelBest(2, 1), 2000);
    EXPECT_EQ(GameData::GetTotalScore(), 2100);
    gm._startTime = engine::Time::GameTime() - 10.5;
    GameData::starCollected() = 3;  // 600, fewer stars than stored
    gm.SetScore();
    EXPECT_EQ(GameData::GetLevelBest(2, 1), 2000);
    EXPECT_EQ(GameData::GetCurrentLevelStar(2, 1), 3);
    // The total grows with every scoring, also when the best score stays: 100 + 2000 + 600 = 2700.
    EXPECT_EQ(GameData::GetTotalScore(), 2700);
    EXPECT_EQ(gm.animatedBestScore, 2000);
    EXPECT_EQ(gm.animatedTotalScore, 2700);
}

// In mode 2 the collected stars are replaced by three before the score is worked out: 10 x 20 x 3
// = 600, where five stars would have given 1000. The best score and the stars are stored under
// mode 2, apart from those of mode 1.
TEST_F(CompletionTest, LevelModeTwoScoresThreeStars) {
    StartLevel(2);
    GameData::currentMode() = 2;
    GameData::starCollected() = 5;
    gm._startTime = engine::Time::GameTime() - 10.5;
    gm.SetScore();
    EXPECT_TRUE(engine::Log::Contains("Is It"));
    EXPECT_EQ(GameData::starCollected(), 3);
    EXPECT_EQ(GameData::GetCurrentLevelStar(2, 2), 3);
    EXPECT_EQ(GameData::GetLevelBest(2, 2), 600);
}

TEST_F(CompletionTest, TheTotalScoreStopsAtTheLargestStoredNumber) {
    StartLevel(2);
    GameData::SetTotalScore(INT_MAX - 10);
    // Thirty seconds are worth 600 points a star, far more than the 10 left below INT_MAX. A plain
    // int addition would overflow here, so the sum has to be capped.
    gm._startTime = engine::Time::GameTime() - 30.5;
    gm.SetScore();
    EXPECT_EQ(GameData::GetTotalScore(), INT_MAX);
}

TEST_F(CompletionTest, UnlockingANewLevelOffersTheLuckyBoxesReplayingDoesNot) {
    StartLevel(6);
    gm.OnLevelCompleted();
    EXPECT_TRUE(gm.canShowLuckyPanel);
    EXPECT_TRUE(GameData::IsLevelUnlock(7, 1));

    // The first manager's flag is already true, so a fresh one is needed to see that unlocking
    // level 7 a second time leaves the flag false.
    GameManager& again = engine::Object::Create("Again").AddComponent<GameManager>();
    again.UnLockNextLevel();
    EXPECT_FALSE(again.canShowLuckyPanel);
}

TEST_F(CompletionTest, TheLastLevelShowsTheWinHeadingAndTheRating) {
    const int last = LevelLibrary::Get().LastLevel();
    ASSERT_GT(last, 1);
    for (int level : {last - 1, last}) {
        SCOPED_TRACE(level);
        engine::Prefs::SetInt("Level", level);
        // The first pass leaves a page up, and with the flag still set the second completion would
        // be ignored.
        gm.isPageThere = false;
        gm.OnLevelCompleted();
        EXPECT_EQ(gm.levelcleared->ActiveSelf(), level < last);
        EXPECT_EQ(gm.gamewin->ActiveSelf(), level == last);
        EXPECT_EQ(gm.ratebyWin->ActiveSelf(), level == last);
    }
}

// A count-up shows 0 to 99, one number a frame, and then jumps to its target whatever the target's
// size. It therefore takes equally long for 3 and for 250.
TEST_F(CompletionTest, CountUpsShowAHundredFramesThenTheTarget) {
    StartLevel(2);
    gm.animatedScore = 250;
    gm.animatedBestScore = 0;
    gm.animatedTotalScore = 3;
    gm.StartRoutine(gm.Scoring());
    gm.StartRoutine(gm.BestScoring());
    gm.StartRoutine(gm.TotalScoring());
    // The routines wait before they count. Collecting must begin no later than the first number,
    // or "0" would be missing from the list.
    Seconds(1.5);
    std::vector<std::string> shown;
    for (int i = 0; i < 103; ++i) {
        Frame();
        const std::string& now = gm.scoreTxt->text;
        // Keeps a text when it differs from the one before, so frames that repeat a number do not
        // add to the count: 100 numbers and the target make 101.
        if (!now.empty() && (shown.empty() || shown.back() != now)) shown.push_back(now);
        EXPECT_EQ(gm.scoreBorderTxt->text, gm.scoreTxt->text);
    }
    ASSERT_EQ(shown.size(), 101u);
    EXPECT_EQ(shown[0], "0");
    EXPECT_EQ(shown[99], "99");
    EXPECT_EQ(shown[100], "250");
    EXPECT_EQ(gm.levelbestTxt->text, "0");  // a target of 0 shows 0 at once
    EXPECT_EQ(gm.totalTxt->text, "3");
    EXPECT_TRUE(engine::Log::Contains("End Scoreing "));
}

TEST_F(CompletionTest, PageSequenceStarsButtonsOfferAndInterstitial) {
    auto& ads = engine::Object::Create("AdController").AddComponent<AdController>();
    StartLevel(2);
    // Drops the ad controller's own scheduled calls, so that they do not fall into the timed
    // sequence below.
    ads.CancelInvoke();
    GameData::starCollected() = 5;  // more stars than the page has
    gm.isPageThere = false;
    const double t0 = engine::Time::GameTime();
    gm.OnLevelCompleted();
    // When each step of the page is first seen, in seconds after the completion.
    std::map<std::string, double> seen;
    // Keeps the first moment at which a step is seen. Later frames find the entry and leave its
    // time alone.
    const auto see = [&](const std::string& what, bool now) {
        if (now && !seen.count(what)) seen[what] = engine::Time::GameTime() - t0;
    };
    for (int i = 0; i < 9 * 60; ++i) {
        Frame();
        for (int s = 0; s < 3; ++s)
            see("star" + std::to_string(s), gm.stars[s]->ActiveSelf());
        // The exact comparison works because the slide ends on 0 itself, so this marks its end and
        // not its start.
        see("bottom in", gm.bottomContent->LocalPosition().y == 0);
        see("next button", Shown(gm.playLC));
        see("home button", gm.playExit->ActiveSelf());
        see("offer", gm.ifNoVip->ActiveSelf());
        see("vip offer", gm.ifVip->ActiveSelf());
        see("interstitial", gm.interstitialsAsked == 1);
    }
    // The stars come 0.75 s apart, and the interstitial comes last, after the offer. The tolerance
    // of 0.15 s is nine frames at 60 a second.
    const std::pair<const char*, double> expected[] = {
        {"star0", 1.5},       {"star1", 2.25},     {"star2", 3.0},  {"home button", 4.75},
        {"next button", 5.0}, {"bottom in", 5.75}, {"offer", 5.95}, {"interstitial", 7.15},
    };
    for (const auto& [what, at] : expected) {
        ASSERT_TRUE(seen.count(what)) << what;
        EXPECT_NEAR(seen[what], at, 0.15) << what;
    }
    EXPECT_FALSE(seen.count("vip offer"));
    // Checked again at the end, since the loop would also have recorded the step if a second
    // request had followed the first.
    EXPECT_EQ(gm.interstitialsAsked, 1);
}

TEST_F(CompletionTest, NextLevelStoresTheLevelOnceAndComesBackToTheLevelPage) {
    StartLevel(3);
    gm.ifNoVip->AddComponent<engine::Animator>();
    gm.OnLevelCompleted();
    Seconds(1);
    // Thirty seconds is under the minute after which the minutes reward is due; with it due, the
    // press would open that panel instead of the loading page.
    GameData::startTime() = static_cast<float>(engine::Time::GameTime()) - 30;  // 30 s ago
    gm.OnPlayCom();
    gm.OnPlayCom();  // a second press while the page leaves
    // Two presses move from level 3 to 4 and not to 5: the first one blocks those after it.
    EXPECT_EQ(GameData::GetLevel(), 4);
    EXPECT_EQ(GameData::GetComeFrom(), "Com");
    EXPECT_FALSE(gm.ifNoVip->GetComponent<engine::Animator>()->Enabled());
    // The level was new, but this scene has no lucky panel: on to the menu.
    EXPECT_TRUE(gm.loadingPanel->ActiveSelf());
    Seconds(5.2);
    EXPECT_EQ(loaded, "Menu;");
}

// The first interval counts game time from the first use of the run's values, the clock it is
// checked against: time away before it (in the background, under an ad) does not put the
// first offer off.
TEST_F(CompletionTest, TheFirstMinutesRewardComesAMinuteOfGameTimeAfterTheStart) {
    for (double played : {59.0, 60.0}) {
        SCOPED_TRACE(played);
        // OnPlayCom acts once for a manager, so each round gets a new one that works on the
        // fixture's panels.
        GameManager& g = engine::Object::Create("Level").AddComponent<GameManager>();
        g.minutesRewards = gm.minutesRewards;
        g.loadingPanel = gm.loadingPanel;
        gm.minutesRewards->SetLocalScale(engine::Vec3(0));
        GameData::ResetStaticsForTests();
        engine.SetApplicationPaused(true);
        Seconds(30);
        engine.SetApplicationPaused(false);
        // The reset left the start of the interval unset, and this read sets it. It has to come
        // right before the wait, or the 59 and 60 seconds would be counted from somewhere else.
        GameData::starCollected();  // the first use
        Seconds(played);
        g.OnPlayCom();
        // Gives the panel time to open. Whether the reward is due was decided at the press, so
        // these 0.6 s do not lift the 59 s round over the limit.
        Seconds(0.6);
        EXPECT_EQ(Shown(gm.minutesRewards), played >= 60);
        engine.DestroyImmediate(g.GetObject());
    }
}

TEST_F(CompletionTest, AMinuteAfterTheLastMinutesRewardItIsOfferedFirst) {
    for (double ago : {59.0, 60.0}) {
        SCOPED_TRACE(ago);
        GameManager& g = engine::Object::Create("Level").AddComponent<GameManager>();
        g.minutesRewards = gm.minutesRewards;
        g.loadingPanel = gm.loadingPanel;
        // The 59 s round opens this page, and the 60 s round has to find it closed.
        gm.loadingPanel->SetActive(false);
        gm.minutesRewards->SetLocalScale(engine::Vec3(0));
        // The game time at the press, worked out before the 100 s pass. Running those first also
        // keeps the stored start above zero, since at most 60 is taken off.
        const double now = engine::Time::GameTime() + 100;
        Seconds(100);
        GameData::startTime() = static_cast<float>(now - ago);
        g.OnPlayCom();
        Seconds(0.6);
        EXPECT_EQ(Shown(gm.minutesRewards), ago >= 60);
        EXPECT_EQ(gm.loadingPanel->ActiveSelf(), ago < 60);
        if (ago >= 60) {
            // The start moves to the moment of the press. The small tolerance covers its storage
            // as a float.
            EXPECT_NEAR(GameData::startTime(), now, 0.01);  // the interval starts again
        }
        engine.DestroyImmediate(g.GetObject());
    }
}

// Completing level 3 opens level 4, but a retry leaves the stored level alone, so the reloaded
// scene plays level 3 again.
TEST_F(CompletionTest, RetryReplaysTheSameLevel) {
    StartLevel(3);
    gm.OnLevelCompleted();
    gm.OnRetryCom();
    EXPECT_FALSE(gm.LevelCompletedPanel->ActiveSelf());
    Seconds(4.6);
    EXPECT_EQ(loaded, "InGame;");
    EXPECT_EQ(GameData::GetLevel(), 3);
}

TEST_F(CompletionTest, JinglePlaysOnlyWithMusicOn) {
    for (const char* music : {"Off", "On"}) {
        engine::Prefs::SetString("Music", music);
        auto* src = gm.LevelCompletedPanel->GetComponent<engine::AudioSource>();
        // Switched off first, so that an enabled source in the "On" round can only come from the
        // call below.
        src->SetEnabled(false);
        gm.TweenLevelCompleted();
        EXPECT_EQ(src->Enabled(), std::string(music) == "On") << music;
    }
}

}  // namespace
}  // namespace game
