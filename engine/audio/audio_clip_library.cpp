/*
 * Keeps the current engine's clips in a map by name; both ways of registering end in the same
 * insertion, and a lookup shares the stored clip.
 */
#include "engine/audio/audio_clip_library.h"

#include "engine/core/engine.h"

namespace engine {

AudioClipLibrary& AudioClipLibrary::Get() {
    return Engine::Current().Service<AudioClipLibrary>();
}

AudioClipPtr AudioClipLibrary::Register(std::string name, float duration) {
    AudioClip clip;
    clip.name = std::move(name);
    clip.duration = duration < 0 ? 0 : duration;
    return Register(std::move(clip));
}

AudioClipPtr AudioClipLibrary::Register(AudioClip clip) {
    auto ptr = std::make_shared<const AudioClip>(std::move(clip));
    // The key comes from the stored clip because the argument has been moved from.
    clips_[ptr->name] = ptr;
    return ptr;
}

AudioClipPtr AudioClipLibrary::Find(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

}  // namespace engine
