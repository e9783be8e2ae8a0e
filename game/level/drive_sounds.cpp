/*
 * Registers the driving clips by name and length only, skipping names already present so that
 * repeated calls change nothing.
 */
#include "game/level/drive_sounds.h"

#include <string>

#include "engine/audio/audio_clip_library.h"
#include "engine/platform/clip_synth.h"

namespace game {

void RegisterDriveSounds() {
    auto& library = engine::AudioClipLibrary::Get();
    for (const std::string_view name : {kEngineLoopClip, kBrakeClip}) {
        if (library.Has(name)) continue;
        // A length that isn't positive is replaced by one second.
        const float seconds = engine::SynthClipDuration(name);
        library.Register(std::string(name), seconds > 0 ? seconds : 1.0f);
    }
}

}  // namespace game
