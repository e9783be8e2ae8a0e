/*
 * Keeps the sound and music switches in GameData, shows their state on toggle buttons, and sets an
 * audio source's volume from a slider. On Awake each toggle first stores "on" if its checked flag
 * is not yet set, then applies the stored state. Sound acts directly on the listener volume, while
 * music is left to the menu, which is asked to check it again.
 */
#include "game/menu/sound_settings.h"

#include "engine/audio/audio_listener.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "game/menu/menu.h"
#include "game/progress/game_data.h"

namespace game {

void ToggleLook::Show(engine::Component& toggle, const std::string& picture, bool on) {
    auto* image = toggle.GetComponent<engine::Image>();
    if (!image) return;
    // Taken once, before the first tint: a later call could find the grey offColor on the image
    // and keep that as "on".
    if (!haveOnColor_) {  // the colour the button was made with is its "on" colour
        onColor_ = image->color;
        haveOnColor_ = true;
    }
    image->sprite = picture;
    image->color = on ? onColor_ : offColor;
}

// ---- SoundOnOff ----

void SoundOnOff::Awake() {
    FirstTimeSoundOn();
    CheckSound();
}

void SoundOnOff::FirstTimeSoundOn() {
    // The stored flag limits this default to the first run, so a player's later "off" survives the
    // next Awake.
    if (GameData::SoundChecked()) return;
    GameData::SetSoundOn(true);
    GameData::SetSoundChecked();
    engine::AudioListener::SetVolume(1);
}

void SoundOnOff::CheckSound() {
    if (!GameData::IsSoundOn()) {
        engine::AudioListener::SetVolume(0);
        Show(OffTexture);
    } else {
        engine::AudioListener::SetVolume(1);
        Show(onTexture);
    }
}

void SoundOnOff::SwitchSound() {
    if (!GameData::IsSoundOn()) {
        Show(onTexture);
        GameData::SetSoundOn(true);
        engine::AudioListener::SetVolume(1);
    } else {
        engine::AudioListener::SetVolume(0);
        Show(OffTexture);
        GameData::SetSoundOn(false);
    }
}

void SoundOnOff::Show(const std::string& picture) {
    look_.Show(*this, picture, picture != OffTexture);
}

// ---- MusicOnOff ----

void MusicOnOff::Awake() {
    FirstTimeMusicOn();
    CheckMusic();
}

void MusicOnOff::FirstTimeMusicOn() {
    if (GameData::MusicChecked()) return;
    engine::Log::Info("MusicOn");
    GameData::SetMusicOn(true);
    GameData::SetMusicChecked();
}

void MusicOnOff::CheckMusic() {
    Show(GameData::IsMusicOn() ? onTexture : OffTexture);
    if (auto* menu = Menu::instance.Get()) menu->CheckBgMusic();
}

void MusicOnOff::SwitchMusic() {
    const bool off = !GameData::IsMusicOn();
    Show(off ? onTexture : OffTexture);
    GameData::SetMusicOn(off);
    // Must follow SetMusicOn, because CheckMusic reads the stored value.
    CheckMusic();
}

void MusicOnOff::Show(const std::string& picture) {
    look_.Show(*this, picture, picture != OffTexture);
}

// ---- SoundBaseOnSlider ----

void SoundBaseOnSlider::Start() {
    _theAudio = GetComponent<engine::AudioSource>();
}

void SoundBaseOnSlider::ChangeOfVolue() {
    if (!_theAudio || !speedSlider) return;
    const float max = speedSlider->MaxValue();
    if (max == 0) return;  // no range to take a fraction of
    // The fraction counts from zero: 5 of a maximum 10 gives 0.5, whatever the slider's minimum.
    _theAudio->SetVolume(speedSlider->Value() / max);
}

}  // namespace game
