// Level completion: unlocking, score and stars, the level-complete page with its count-ups,
// and the page's buttons.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "content/level_data.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/external_link.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"
#include "game/play/game_manager.h"
#include "game/play/run_director.h"
#include "game/progress/game_data.h"
#include "game/progress/store_links.h"

namespace game {
namespace {

// Either flag alone is enough. The result doubles the score in SetScore and picks ifVip over
// ifNoVip on the completion page.
bool IsVipPlayer() {
    return GameData::IsVIP() || GameData::IsVIPSession();
}

// Takes null so that callers can pass a Ref's Get() straight in; a page without one of the
// optional objects simply skips it.
void Show(engine::Object* o, bool on) {
    if (o) o->SetActive(on);
}

// The two texts are written together from one string so that a number and its border cannot show
// different values. Either may be missing without stopping the other.
void ShowNumber(int n, const engine::Ref<engine::Text>& a, const engine::Ref<engine::Text>& b) {
    const std::string s = std::to_string(n);
    if (engine::Text* t = a.Get()) t->text = s;
    if (engine::Text* t = b.Get()) t->text = s;
}

// The value must arrive as 64 bits: 3000000000 becomes 2147483647 here, while a plain cast to int
// would not keep it in order.
int ClampToInt(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

engine::TweenOptions Ease(float time, float delay, const char* easing) {
    engine::TweenOptions o;
    o.time = time;
    o.delay = delay;
    o.easing = easing;
    return o;
}

}  // namespace

// Enables the page's AudioSource instead of calling Play on it. The music setting is not checked
// here, so callers test GameData::IsMusicOn() first, as TweenLevelCompleted and ShowLevelFailed
// do.
void PlayPageJingle(engine::Object* page) {
    if (!page) return;
    if (auto* src = page->GetComponent<engine::AudioSource>()) src->SetEnabled(true);
}

void GameManager::OnLevelCompleted() {
    // A page that is already up wins: a second finish, or a finish after the failed page, must not
    // unlock, score and pay into the total again.
    if (isPageThere) return;
    if (beapCouritne) StopRoutine(beapCouritne);
    UnLockNextLevel();
    isPageThere = true;
    // Has to come before TweenLevelCompleted, whose count-up routines take their targets from the
    // animated fields that SetScore fills.
    SetScore();
    if (RunDirector* runs = RunDirector::instance.Get()) runs->OnLevelCompleted(*this);
    HideAllInGameContent();
    Show(blackFadeCom.Get(), true);
    Show(LevelCompletedPanel.Get(), true);
    TweenLevelCompleted();
    Show(levelcleared.Get(), true);
    // The last level swaps the ordinary title for the win title and its rate button; the rest of
    // the page is the same.
    if (IsLastLevel()) {
        Show(levelcleared.Get(), false);
        Show(gamewin.Get(), true);
        Show(ratebyWin.Get(), true);
    }
}

// The level shown in the scene counts when it is set (above 0); otherwise the stored level does.
// Unlocking, scoring and the step to the next level all use this, so they agree on which level was
// played.
int GameManager::PlayedLevel() const {
    return shownLevel > 0 ? shownLevel : GameData::GetLevel();
}

bool GameManager::IsLastLevel() {
    const GameManager* gm = instance.Get();
    // At or beyond the library's last level counts as last, so a stored number that is too high
    // still gets the win page.
    return (gm ? gm->PlayedLevel() : GameData::GetLevel()) >= LevelLibrary::Get().LastLevel();
}

void GameManager::UnLockNextLevel() {
    const int next = engine::SaturatingAdd(PlayedLevel(), 1);
    const int mode = GameData::currentMode();
    // Must be asked before UnlockLevel below, which would make the answer yes. Finishing level 4
    // for the first time opens 5 and sets the flag; replaying it with 5 already open leaves the
    // flag as it was.
    if (!GameData::IsLevelUnlock(next, mode)) canShowLuckyPanel = true;
    GameData::UnlockLevel(next, mode);
}

void GameManager::SetScore() {
    const int mode = GameData::currentMode();
    const int level = PlayedLevel();
    // A reference into GameData, so the assignment for mode 2 changes the shared count that
    // TotalScoring later reads to light the stars.
    int& stars = GameData::starCollected();
    if (mode == 2) {
        engine::Log::Info("Is It");
        stars = 3;
    }
    GameData::SetCurrentLevelStar(level, stars, mode);
    // Whole seconds since _startTime, rounded down. SaveFor20Sec moves _startTime, so after a
    // time-up continue only the time since then counts.
    const auto seconds =
        static_cast<std::int64_t>(std::floor(engine::Time::GameTime() - _startTime));
    // Held in 64 bits so that the product below is worked out in 64 bits before it is clamped.
    // With 45.7 seconds, 2 stars and no VIP the score is 45 * 20 * 1 * 2 = 1800; with VIP it is
    // 3600.
    const std::int64_t vip = IsVipPlayer() ? 2 : 1;
    // Kept in range: a stored total cannot wrap round to a negative number.
    const int score = ClampToInt(seconds * 20 * vip * stars);
    engine::Log::Info("Score is " + std::to_string(score));
    if (score >= GameData::GetLevelBest(level, mode)) GameData::SetLevelBest(score, level, mode);
    GameData::SetTotalScore(engine::SaturatingAdd(GameData::GetTotalScore(), score));
    engine::Log::Info("Happing this ");
    animatedScore = score;
    // Read back after both stores, so the page shows a best and a total that already include this
    // run.
    animatedBestScore = GameData::GetLevelBest(level, mode);
    animatedTotalScore = GameData::GetTotalScore();
}

void GameManager::TweenLevelCompleted() {
    if (GameData::IsMusicOn()) PlayPageJingle(LevelCompletedPanel.Get());
    if (engine::Object* panel = LevelCompletedPanel.Get()) {
        engine::ScaleXY(*panel, {1, 1}, Ease(1.5f, 0, "bounce"));
    }
    // The three routines run side by side, each with its own 1.5 second wait. TotalScoring also
    // carries the rest of the page after its count: stars, buttons, offer and ad.
    StartRoutine(Scoring());
    StartRoutine(BestScoring());
    StartRoutine(TotalScoring());
}

void GameManager::DeTweenLevelCompleted() {
    if (engine::Object* panel = LevelCompletedPanel.Get()) {
        engine::ScaleXY(*panel, {0, 0}, Ease(1.5f, 0, "bounce"));
    }
}

// The count-ups wait one frame per step while the number is at most the limit (a wait of
// 0.0001 / target seconds, which resumes on the next frame); the numbers beyond the limit
// would all be written within one frame, so only the last of them is. A target of 0 shows 0
// at once.

engine::Routine GameManager::Scoring() {
    engine::Log::Info("Scoreing ");
    co_await engine::WaitSeconds{1.5};
    // Copied once, so the loop's end stays put even if the field changes while the routine is
    // waiting.
    const int target = animatedScore;
    for (int i = 0; i <= target; ++i) {
        // A target of 5000 shows 0 to 100 and then jumps to 5000; a target of 60 counts to 60 and
        // never gets here.
        if (i > 100) {
            ShowNumber(target, scoreTxt, scoreBorderTxt);
            break;
        }
        // The test keeps a target of 0 from dividing by zero.
        if (target > 0) co_await engine::WaitSeconds{0.0001 / target};
        ShowNumber(i, scoreTxt, scoreBorderTxt);
    }
    engine::Log::Info("End Scoreing ");
}

engine::Routine GameManager::BestScoring() {
    engine::Log::Info("Best Scoreing ");
    co_await engine::WaitSeconds{1.5};
    const int target = animatedBestScore;
    for (int i = 0; i <= target; ++i) {
        // Same scheme as Scoring with a longer count: the jump to the target comes after 120.
        if (i > 120) {
            ShowNumber(target, levelbestTxt, levelbestborderTxt);
            break;
        }
        if (target > 0) co_await engine::WaitSeconds{0.0001 / target};
        ShowNumber(i, levelbestTxt, levelbestborderTxt);
    }
    engine::Log::Info("End Scoreing ");
}

engine::Routine GameManager::TotalScoring() {
    co_await engine::WaitSeconds{1.5};
    const int target = animatedTotalScore;
    for (int i = 0; i <= target; ++i) {
        // The total counts up to 150 before it jumps, so this count can run longest; the stars
        // below wait for it.
        if (i > 150) {
            ShowNumber(target, totalTxt, totalborderTxt);
            break;
        }
        if (target > 0) co_await engine::WaitSeconds{0.0001 / target};
        ShowNumber(i, totalTxt, totalborderTxt);
    }
    // As many stars as were collected, as far as the page has star objects.
    for (int i = 0; i < GameData::starCollected() && i < static_cast<int>(stars.size()); ++i) {
        Show(stars[static_cast<std::size_t>(i)].Get(), true);
        // Lights the stars one after another: three of them take 2.25 seconds before the pause
        // below begins.
        co_await engine::WaitSeconds{0.75};
    }
    co_await engine::WaitSeconds{1};
    if (engine::Object* bottom = bottomContent.Get()) {
        engine::MoveLocalY(*bottom, 0, Ease(1, 0, "bounce"));
    }
    if (engine::Object* play = playLC.Get())
        engine::ScaleTo(*play, {1, 1, 1}, Ease(0.25f, 0, "bounce"));
    Show(playExit.Get(), true);
    co_await engine::WaitSeconds{1.2};
    // OnPlayCom repeats this choice to shrink the offer again, so both must use the same test.
    Show((IsVipPlayer() ? ifVip : ifNoVip).Get(), true);
    co_await engine::WaitSeconds{1.2};
    SubmitScoreToLead();
    if (IsLastLevel()) {
        StartRoutine(ShowAd("gamewin", 2, 2.45f));
    } else {
        Invoke("ShowCBannerAd", 0);
        StartRoutine(ShowAd("levelcom", 0.45f, 0.85f));
        UnLockAch();
    }
}

void GameManager::OnPlayCom() {
    // The next level is chosen once: a second press while the page leaves would skip a level.
    if (leavingToNextLevel_) return;
    // Set before anything else happens and not cleared in this method. The level number itself
    // would come out the same only while PlayedLevel reads shownLevel.
    leavingToNextLevel_ = true;
    OnClick();
    DeTweenLevelCompleted();
    GameData::SetLevel(engine::SaturatingAdd(PlayedLevel(), 1));
    for (const ObjRef* offer : {&ifVip, &ifNoVip}) {
        if (engine::Object* o = offer->Get()) {
            // An animator left running could write the scale as well and work against the
            // shrinking tween below.
            if (auto* anim = o->GetComponent<engine::Animator>()) anim->SetEnabled(false);
        }
    }
    if (engine::Object* offer = (IsVipPlayer() ? ifVip : ifNoVip).Get()) {
        engine::ScaleTo(*offer, {0, 0, 0}, Ease(0.5f, 0, "linear"));
    }
    GameData::SetComeFrom("Com");
    // The interval's start is kept as a float; a millisecond of slack keeps "a minute or more"
    // true at exactly one minute.
    const double now = engine::Time::GameTime();
    // With a start of 100, a press at 160 passes (160.001 against 160) and one at 159.5 does not.
    if (now + 1e-3 >= static_cast<double>(GameData::startTime()) + 60.0) {
        // The next minute is counted from this press. On this branch the lucky-panel check is not
        // made here; only the minutes reward is brought up.
        GameData::startTime() = static_cast<float>(now);
        if (engine::Object* minutes = minutesRewards.Get()) {
            engine::ScaleTo(*minutes, {1, 1, 1}, Ease(0.5f, 0, "linear"));
        }
    } else {
        CheckForLuckyPanelElseLoadMenu();
    }
}

void GameManager::OnRetryCom() {
    OnClick();
    // Switched off at once rather than scaled away, since LoadLevelAgain puts up the loading page.
    // The stored level is left alone here, unlike in OnPlayCom.
    Show(LevelCompletedPanel.Get(), false);
    StartRoutine(LoadLevelAgain());
}

void GameManager::OnRateNormal() {
    engine::OpenExternalLink(GameStorePage());
}

}  // namespace game
