#include "game/menu/sound_settings.h"

#include "engine/audio/audio_listener.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/image.h"
#include "game/menu/menu.h"

namespace game {
namespace {

bool IsOn(const char* key) {
    return engine::Prefs::GetString(key) == "On";
}

void ShowOn(const engine::Component& c, const std::string& picture) {
    if (auto* image = c.GetComponent<engine::Image>()) image->sprite = picture;
}

}  // namespace

// ---- SoundOnOff ----

void SoundOnOff::Awake() {
    FirstTimeSoundOn();
    CheckSound();
}

void SoundOnOff::FirstTimeSoundOn() {
    if (engine::Prefs::GetInt("OneTimeSoundCheck") != 0) return;
    engine::Prefs::SetString("Sound", "On");
    engine::Prefs::SetInt("OneTimeSoundCheck", 1);
    engine::AudioListener::SetVolume(1);
}

void SoundOnOff::CheckSound() {
    if (!IsOn("Sound")) {
        engine::AudioListener::SetVolume(0);
        Show(OffTexture);
    } else {
        engine::AudioListener::SetVolume(1);
        Show(onTexture);
    }
}

void SoundOnOff::SwitchSound() {
    if (!IsOn("Sound")) {
        Show(onTexture);
        engine::Prefs::SetString("Sound", "On");
        engine::AudioListener::SetVolume(1);
    } else {
        engine::AudioListener::SetVolume(0);
        Show(OffTexture);
        engine::Prefs::SetString("Sound", "Off");
    }
}

void SoundOnOff::Show(const std::string& picture) {
    ShowOn(*this, picture);
}

// ---- MusicOnOff ----

void MusicOnOff::Awake() {
    FirstTimeMusicOn();
    CheckMusic();
}

void MusicOnOff::FirstTimeMusicOn() {
    if (engine::Prefs::GetInt("OneTimeMusicCheck") != 0) return;
    engine::Log::Info("MusicOn");
    engine::Prefs::SetString("Music", "On");
    engine::Prefs::SetInt("OneTimeMusicCheck", 1);
}

void MusicOnOff::CheckMusic() {
    Show(IsOn("Music") ? onTexture : OffTexture);
    if (auto* menu = Menu::instance.Get()) menu->CheckBgMusic();
}

void MusicOnOff::SwitchMusic() {
    const bool off = !IsOn("Music");
    Show(off ? onTexture : OffTexture);
    engine::Prefs::SetString("Music", off ? "On" : "Off");
    CheckMusic();
}

void MusicOnOff::Show(const std::string& picture) {
    ShowOn(*this, picture);
}

// ---- SoundBaseOnSlider ----

void SoundBaseOnSlider::Start() {
    _theAudio = GetComponent<engine::AudioSource>();
}

void SoundBaseOnSlider::ChangeOfVolue() {
    if (!_theAudio || !speedSlider) return;
    const float max = speedSlider->MaxValue();
    if (max == 0) return;  // no range to take a fraction of
    _theAudio->SetVolume(speedSlider->Value() / max);
}

}  // namespace game
