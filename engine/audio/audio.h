#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"

namespace engine {

class SilentAudioBackend;

// The current engine's audio as the app and game code reach it.
class Audio {
  public:
    // The backend sound goes to; a new engine starts with a silent recording one. null installs
    // a new silent one.
    static void SetBackend(std::unique_ptr<AudioBackend> backend);
    static AudioBackend& Backend();
    // The backend when it is the silent recorder, else null (tests and the state dump read it).
    static SilentAudioBackend* Recorder();

    // Clips by name from the engine's clip library. Clip logs an error for an unknown name.
    static AudioClipPtr RegisterClip(std::string name, float duration);
    static AudioClipPtr Clip(std::string_view name);
};

}  // namespace engine
