/*
 * Passes the master volume through to the current engine's audio system, which clamps and stores
 * it.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_system.h"

namespace engine {

float AudioListener::Volume() {
    return AudioSystem::Get().ListenerVolume();
}

void AudioListener::SetVolume(float volume) {
    AudioSystem::Get().SetListenerVolume(volume);
}

}  // namespace engine
