#pragma once

#include <cstdint>
#include <string>

#include "engine/audio/audio_clip.h"

namespace engine {

// The volume groups sources play in, each with a volume of its own (AudioSystem::SetBusVolume).
enum class AudioBus { Effects, Music };
inline constexpr int kAudioBusCount = 2;

// Identifies one audio source to the backend for its whole life.
using AudioHandle = std::uint32_t;

struct AudioPlayRequest {
    AudioHandle source = 0;
    AudioClipPtr clip;
    std::string sourceName;  // the source's object name, for records and diagnostics
    float volume = 1;        // the source's volume (times the one-shot scale), 0 to 1
    float pitch = 1;
    bool loop = false;
    bool oneShot = false;  // plays over the source's own sound and is not stopped by a new Play
};

// Where sound goes: a mixer on a device, or the silent recorder. The listener volume reaches it
// as the master volume; per-source volumes are not premultiplied by it.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    // A request that is not a one-shot replaces whatever the source was playing.
    virtual void Play(const AudioPlayRequest& request) = 0;
    virtual void Stop(AudioHandle source) = 0;  // the source's sound and its one-shots
    // The source's own sound reached its end (it does not loop); its one-shots go on. A mixer
    // whose channel has ended by itself has nothing to do.
    virtual void Ended(AudioHandle /*source*/) {}
    virtual void Pause(AudioHandle source) = 0;
    virtual void Resume(AudioHandle source) = 0;
    virtual void SetVolume(AudioHandle source, float volume) = 0;
    virtual void SetPitch(AudioHandle source, float pitch) = 0;
    virtual void SetMasterVolume(float volume) = 0;
};

}  // namespace engine
