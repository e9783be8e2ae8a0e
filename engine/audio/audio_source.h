#pragma once

#include <cstdint>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {

// A sound on an object. It plays only while its object is active and the component enabled;
// disabling or destroying it stops the sound, and enabling it again with playOnAwake set plays
// its clip from the start. A clip that does not loop stops by itself at its end (playback time
// runs at the pitch on unscaled time).
class AudioSource : public Component {
  public:
    AudioClipPtr clip;
    // The volume group it plays in: its volume is heard times the group's (AudioSystem).
    AudioBus bus = AudioBus::Effects;
    bool loop = false;
    bool playOnAwake = true;

    float Volume() const { return volume_; }
    void SetVolume(float volume);  // kept within 0 to 1
    float Pitch() const { return pitch_; }
    void SetPitch(float pitch);  // kept within -3 to 3

    void Play();  // from the start; nothing without a clip or while inactive
    void Stop();
    void Pause();
    void UnPause();
    // Plays a clip over the source's own sound at volume × volumeScale; IsPlaying ignores it.
    void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1);

    bool IsPlaying() const { return playing_ && !paused_; }
    bool IsPaused() const { return playing_ && paused_; }
    float PlaybackTime() const { return time_; }  // seconds into the clip
    AudioHandle Handle();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The volume handed to the backend: the source's times its bus's.
    float HeardVolume() const;

  private:
    friend class AudioSystem;
    void Advance(float seconds);
    bool Tracked() const { return playing_; }

    float volume_ = 1;
    float pitch_ = 1;
    bool playing_ = false;  // started and not stopped (may be paused)
    bool paused_ = false;
    bool oneShots_ = false;  // one-shots went out since the last stop
    float time_ = 0;
    std::int64_t startFrame_ = -1;
    AudioHandle handle_ = 0;
};

}  // namespace engine
