#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/core/ref.h"
#include "engine/core/signal.h"

namespace engine {

class AudioSource;

// The audio of one engine (a per-engine service): the backend, the listener volume and the
// sources that are playing, whose playback time it advances once per frame (frame step 4, on
// unscaled time: sound runs on while the game is paused by time scale 0).
class AudioSystem {
  public:
    AudioSystem();
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static AudioSystem& Get();   // the current engine's, created on first use
    static AudioSystem* Find();  // the current engine's if it exists

    AudioBackend& Backend() { return *backend_; }
    // Replaces the backend (null: a new silent one) and hands it the listener volume. Sources
    // playing at that moment are not carried over; set the backend before anything plays.
    void SetBackend(std::unique_ptr<AudioBackend> backend);

    float ListenerVolume() const { return listenerVolume_; }
    void SetListenerVolume(float volume);

    // The volume of a bus (0 to 1, 1 at first): sources on it are heard at their own volume
    // times this; a change reaches the sources playing on it at once.
    float BusVolume(AudioBus bus) const;
    void SetBusVolume(AudioBus bus, float volume);

    AudioHandle NewHandle() { return nextHandle_++; }
    void Track(AudioSource& source);
    void Advance(float seconds);

  private:
    std::unique_ptr<AudioBackend> backend_;
    std::vector<Ref<AudioSource>> playing_;
    float listenerVolume_ = 1;
    float busVolumes_[kAudioBusCount] = {1, 1};
    AudioHandle nextHandle_ = 1;
    Connection hook_;
};

// Keeps a volume within 0 to 1; a NaN becomes 0.
float ClampVolume(float volume);

}  // namespace engine
