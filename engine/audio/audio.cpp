/*
 * Forwards each call to the current engine's audio system or clip library and keeps no state of
 * its own, so results follow whichever engine is current.
 */
#include "engine/audio/audio.h"

#include "engine/audio/audio_clip_library.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/core/log.h"

namespace engine {

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    AudioSystem::Get().SetBackend(std::move(backend));
}

AudioBackend& Audio::Backend() {
    return AudioSystem::Get().Backend();
}

SilentAudioBackend* Audio::Recorder() {
    // The cast gives null for any other kind of backend, so callers must check it.
    return dynamic_cast<SilentAudioBackend*>(&Backend());
}

AudioClipPtr Audio::RegisterClip(std::string name, float duration) {
    return AudioClipLibrary::Get().Register(std::move(name), duration);
}

AudioClipPtr Audio::Clip(std::string_view name) {
    AudioClipPtr clip = AudioClipLibrary::Get().Find(name);
    if (!clip) Log::Error("Audio clip \"" + std::string(name) + "\" is not registered");
    return clip;
}

}  // namespace engine
