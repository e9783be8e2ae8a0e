// Time-up and its coin and video continues, crashes with the crash continue page, and the
// level-failed page.
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"
#include "game/ads/ad_controller.h"
#include "game/play/game_manager.h"
#include "game/progress/game_data.h"

namespace game {
namespace {

constexpr int kContinuePrice = 200;

engine::TweenOptions Bounce(float time, float delay = 0) {
    engine::TweenOptions o;
    o.time = time;
    o.delay = delay;
    o.easing = "bounce";
    return o;
}

// Pages are opened by scaling x and y to 1 and closed by scaling them to 0, which is also how
// ActivePages tells a closed page. The objects stay active throughout.
void ScaleXYOf(const engine::Ref<engine::Object>& ref, engine::Vec2 to) {
    if (engine::Object* o = ref.Get()) engine::ScaleXY(*o, to, Bounce(1));
}

void ScaleOf(const engine::Ref<engine::Object>& ref, float to, float delay = 0) {
    if (engine::Object* o = ref.Get()) engine::ScaleTo(*o, engine::Vec3(to), Bounce(1, delay));
}

}  // namespace

// ---- time-up -----------------------------------------------------------------------------

void GameManager::OnSaveMe() {
    HideAllInGameContent();
    ScaleXYOf(saveMePanel, {1, 1});
}

void GameManager::OnUseCoinsToContinue() {
    const int coins = GameData::GetCoins();
    // Exactly 200 coins are enough and leave 0. With fewer, nothing is spent and the offer stays
    // up.
    if (coins < kContinuePrice) return;
    GameData::SetCoins(coins - kContinuePrice);
    ContinueAfterTimeUp();
}

void GameManager::OnWatchToContinue() {
    OnClick();
    rewardFor = "Time";
}

void GameManager::OnCloseSaveMe() {
    OnClick();
    ScaleXYOf(saveMePanel, {0, 0});
    // Must be cleared before the call below, which returns at once while a page is marked as up.
    isPageThere = false;
    ShowLevelFailed();
}

void GameManager::ContinueAfterTimeUp() {
    ScaleXYOf(saveMePanel, {0, 0});
    SaveFor20Sec();
    ShowAllInGameContent();
    isPageThere = false;
}

// Restarts the countdown with a full 60 seconds from the current game time, whatever was left, and
// lets the timer run again.
void GameManager::SaveFor20Sec() {
    if (engine::Text* t = timerText.Get()) t->color = {1, 1, 1, 1};
    levelTime = 60;
    _startTime = engine::Time::GameTime();
    stopTimer = false;
    if (engine::Object* s = startCarSound.Get()) {
        if (auto* src = s->GetComponent<engine::AudioSource>()) src->Play();
    }
}

// ---- crashes -----------------------------------------------------------------------------

void GameManager::LevelFailedByCrash() {
    if (isPageThere) return;
    if (engine::AudioSource* s = crashSound.Get()) s->Play();
    engine::Input::Rumble("crash", 1.0f, 0.5);
    // Both methods are called by name after the delay, so they must stay in the ENGINE_CALLABLE
    // list and a rename has to change these strings too.
    Invoke(GameData::canSavePlayer() ? "TweenSaveMeCrash" : "ShowLevelFailed", 2);
}

void GameManager::TweenSaveMeCrash() {
    ScaleOf(saveMeCrash, 1);
    // Starts growing 3 seconds after the offer itself does.
    ScaleOf(noThanksSC, 1, 3);
}

void GameManager::DeTweenSaveMeCrash() {
    ScaleOf(saveMeCrash, 0);
    ScaleOf(noThanksSC, 0, 3);
}

void GameManager::OnSaveMeCrash() {
    // Set before the video is asked for, because OnCallBackVideo reads it to decide what to grant.
    rewardFor = "SavePlayer";
    if (AdController* ads = AdController::instance.Get()) ads->ShowRewardAd(RewardType::InLevel);
}

// Swaps the wreck for a new vehicle at the save point, then brings back the obstacle that was hit.
// The order matters: the wreck leaves the world first, and the obstacle returns last.
void GameManager::OnSaveMeCallBackContinue() {
    DeTweenSaveMeCrash();
    if (engine::Object* old = player.Get()) {
        // Out of the world at once: the wreck must not touch the obstacle that comes back
        // below in the physics step before its removal.
        old->SetActive(false);
        engine::Game().Destroy(*old);
    }
    player = nullptr;
    engine::Object* car = CreatePlayer();
    player = car;
    if (car) {
        // A save point never reached leaves the stored rotation at all zeros, which is no
        // rotation at all: stand upright instead.
        engine::Quat rot = GameData::savedRotation();
        // The dot product is the squared length, so this catches rotations shorter than about a
        // millionth.
        if (glm::dot(rot, rot) < 1e-12f) rot = engine::IdentityQuat();
        // Starts 5 units above the saved position.
        car->SetPosition(GameData::savedposition() + engine::Vec3(0, 5, 0));
        car->SetRotation(glm::normalize(rot));
        car->SetActive(true);
        // The camera and the inputs still follow the destroyed vehicle until they are given the
        // new one.
        FollowWithCamera(*car);
    }
    // The first continue takes the stars from 3 to 2 and later ones leave them there, so
    // continuing costs one star at most.
    if (GameData::starCollected() > 2) --GameData::starCollected();
    if (engine::Object* hit = crashCollider.Get()) hit->SetActive(true);
    // Forgotten once it is back, so a later continue does not switch on an obstacle from an
    // earlier crash.
    crashCollider = nullptr;
}

void GameManager::OnCancleSaveMeCrash() {
    DeTweenSaveMeCrash();
    ShowLevelFailed();
}

// ---- level failed ------------------------------------------------------------------------

void GameManager::ShowLevelFailed() {
    // The flag set below makes a second call do nothing, so a delayed crash failure that arrives
    // after the page is up starts no second ad or jingle.
    if (isPageThere) return;
    // Ends the five-second warning, which would otherwise go on under the page.
    if (beapCouritne) StopRoutine(beapCouritne);
    Invoke("ShowCBannerAd", 0.35f);
    StartRoutine(ShowAd("", 0, 0));
    isPageThere = true;
    HideAllInGameContent();
    if (GameData::IsMusicOn()) PlayPageJingle(levelFailedObj.Get());
    ScaleXYOf(levelFailedObj, {1, 1});
}

void GameManager::OnRetryFail() {
    OnClick();
    ScaleXYOf(levelFailedObj, {0, 0});
    StartRoutine(LoadLevelAgain());
}

void GameManager::OnHomeFail() {
    OnClick();
    ScaleXYOf(levelFailedObj, {0, 0});
    StartRoutine(LoadMenu());
}

}  // namespace game
