#pragma once

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/color.h"
#include "engine/ui/slider.h"

namespace game {

// How a toggle shows its state: on, the on picture in the button's own colour; off, the off
// picture (struck through) in grey, so that the two differ at a glance.
struct ToggleLook {
    engine::Color offColor{0.56f, 0.58f, 0.62f, 1};
    void Show(engine::Component& toggle, const std::string& picture, bool on);

  private:
    bool haveOnColor_ = false;
    engine::Color onColor_{1, 1, 1, 1};
};

// The sound toggle: all game sound on or off through the listener volume, stored as "Sound".
// Works in any scene; the picture goes on the Image of its own object.
class SoundOnOff : public engine::Component {
  public:
    std::string onTexture = "icon_sound_on";
    std::string OffTexture = "icon_sound_off";

    void Awake() override;
    void FirstTimeSoundOn();
    void CheckSound();
    void SwitchSound();

    ENGINE_CALLABLE(SoundOnOff, FirstTimeSoundOn, CheckSound, SwitchSound)

  private:
    void Show(const std::string& picture);
    ToggleLook look_;
};

// The music toggle: the menu's background music, stored as "Music".
class MusicOnOff : public engine::Component {
  public:
    std::string onTexture = "icon_music_on";
    std::string OffTexture = "icon_music_off";

    void Awake() override;
    void FirstTimeMusicOn();
    void CheckMusic();
    void SwitchMusic();

    ENGINE_CALLABLE(MusicOnOff, FirstTimeMusicOn, CheckMusic, SwitchMusic)

  private:
    void Show(const std::string& picture);
    ToggleLook look_;
};

// Ties the volume of its object's audio source to a slider.
class SoundBaseOnSlider : public engine::Component {
  public:
    engine::Ref<engine::Slider> speedSlider;
    engine::Ref<engine::AudioSource> _theAudio;

    void Start() override;
    void ChangeOfVolue();

    ENGINE_CALLABLE(SoundBaseOnSlider, ChangeOfVolue)
};

}  // namespace game
