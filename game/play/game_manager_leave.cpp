// Pause, the back key, the click sound, the interstitial routine and the two routines that
// leave the scene behind the loading page.
#include <random>

#include "engine/audio/audio_listener.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/key_shortcut.h"
#include "engine/ui/text.h"
#include "game/ads/ad_controller.h"
#include "game/level/click_sound.h"
#include "game/level/level_sounds.h"
#include "game/play/game_manager.h"
#include "game/play/play_random.h"
#include "game/play/run_director.h"
#include "game/progress/game_data.h"

namespace game {
void GameManager::HandleBackEvent() {
    // The pad's Start pauses (and resumes) as the back key does.
    const bool start = engine::Input::GetGamepadButtonDown(engine::GamepadButton::Start) &&
                       (Driving() || (pausePanel && pausePanel->ActiveInHierarchy()));
    if (!engine::Input::BackPressed() && !start) return;
    if (RunDirector::StopReplayOnBack()) return;  // back leaves a replay first
    // Then a back button on screen: the pause page's resume, the close button of the settings
    // page over it (which would otherwise stay up over the resumed level), or for the pad's B
    // the controls hint's (so that skipping it does not pause).
    if (engine::BackButton::PressShown(
            engine::Input::GetGamepadButtonDown(engine::GamepadButton::B))) {
        return;
    }
    if (isPageThere) {
        OnHomeCom();
        return;
    }
    const engine::Object* pause = pausePanel.Get();
    if (pause && pause->ActiveInHierarchy()) {
        OnHidePause();
    } else {
        OnPauseBtn();
    }
}

void GameManager::OnPauseBtn() {
    OnClick();
    engine::AudioListener::SetVolume(0);
    engine::Time::SetTimeScale(0);
    HideAllInGameContent();
    Invoke("ShowBanner", 0.45f);
    StartRoutine(ShowAd("", 0, 0));
    if (engine::Object* p = pausePanel.Get()) p->SetActive(true);
}

void GameManager::OnHidePause() {
    OnClick();
    if (GameData::IsSoundOn()) engine::AudioListener::SetVolume(1);
    engine::Time::SetTimeScale(1);
    ShowAllInGameContent();
    if (engine::Object* p = pausePanel.Get()) p->SetActive(false);
    CheckSound();
}

void GameManager::CheckSound() {
    engine::AudioListener::SetVolume(GameData::IsSoundOn() ? 1 : 0);
}

void GameManager::OnHomePause() {
    OnClick();
    engine::Time::SetTimeScale(1);
    if (engine::Object* p = pausePanel.Get()) p->SetActive(false);
    if (GameData::IsSoundOn()) engine::AudioListener::SetVolume(1);
    StartRoutine(LoadMenu());
}

void GameManager::OnRetryPause() {
    OnClick();
    engine::Time::SetTimeScale(1);
    if (GameData::IsSoundOn()) engine::AudioListener::SetVolume(1);
    if (engine::Object* p = pausePanel.Get()) p->SetActive(false);
    StartRoutine(LoadLevelAgain());
}

void GameManager::OnHomeCom() {
    OnClick();
    DeTweenLevelCompleted();
    StartRoutine(LoadMenu());
}

void GameManager::OnClick() {
    // The click outlives the scene, so that it is heard while the next one loads; muting is
    // the listener volume's business.
    engine::Object* click = CreateClickSound();
    if (!click) return;
    if (engine::Object* cam = MainCamera()) click->SetPosition(cam->Position());
    engine::Game().DontDestroyOnLoad(*click);
}

namespace {

// Shows the loading page with a random tip.
void ShowLoadingPage(GameManager& gm) {
    if (engine::Object* lucky = gm.luckyPanel.Get()) lucky->SetActive(false);
    if (engine::Object* loading = gm.loadingPanel.Get()) loading->SetActive(true);
    engine::Text* tip = gm.loadingMsg.Get();
    if (tip && !gm.msg.empty()) {
        std::uniform_int_distribution<std::size_t> pick(0, gm.msg.size() - 1);
        tip->text = gm.msg[pick(PlayRandom())];
    }
}

}  // namespace

engine::Routine GameManager::LoadMenu() {
    ShowBanner();
    ShowGPlus();
    ShowLoadingPage(*this);
    co_await engine::WaitSeconds{0.65};
    co_await engine::WaitSeconds{0.45};
    co_await engine::WaitSeconds{1};
    co_await engine::WaitSeconds{3};
    engine::Game().LoadScene("Menu");
}

engine::Routine GameManager::LoadLevelAgain() {
    ShowGPlus();
    ShowBanner();
    ShowLoadingPage(*this);
    co_await engine::WaitSeconds{0.5};
    co_await engine::WaitSeconds{1};
    co_await engine::WaitSeconds{3};
    engine::Game().LoadScene("InGame");
}

engine::Routine GameManager::ShowAd(std::string /*at*/, float /*xval*/, float /*yval*/) {
    co_await engine::WaitSeconds{0};
    if (AdController* ads = AdController::instance.Get()) {
        ++interstitialsAsked;
        ads->ShowInterstitialAd();
    }
}

}  // namespace game
