#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/synth.h"

namespace engine {

// The clips a game makes in code (see engine/audio/synth.h), by name: the game hands them over
// once at start, and a window run makes their samples on a worker thread.

// A clip made in code: its name, its length in seconds (known without making it) and its
// recipe. Names are the game's string literals.
struct SynthClipDef {
    std::string_view name;
    float duration;
    synth::Buf (*make)();
};
// A name of the game's own (a sound resource, say) and the clip it stands for.
using SynthClipAlias = std::pair<std::string_view, std::string_view>;

// Hands over the game's clips and aliases. Once a process, before any clip is made: later calls
// change nothing.
void SetSynthClips(std::vector<SynthClipDef> defs, std::vector<SynthClipAlias> aliases);

// Every clip's name, in the order handed over.
const std::vector<std::string_view>& SynthClipNames();
// The clip's length in seconds (0 for an unknown name), known without synthesising it.
float SynthClipDuration(std::string_view name);
// The clip with its samples (mono, -1 to 1, kSynthSampleRate); an empty clip for an unknown
// name. The same name always gives the same samples.
AudioClip SynthesizeClip(std::string_view name);
// The aliases handed over.
const std::vector<SynthClipAlias>& SynthClipAliases();

// Registers every clip in the current engine's clip library by name and length (the samples are
// not part of the library's clips: see SynthesizedSamples); with aliases, under the game's own
// names too, so that a window run plays these sounds for them.
void RegisterSynthClips(bool withAliases = false);

// Starts making every clip's samples on a worker thread (once per process; a window run calls it
// at start-up, so that sound never holds up the first frame).
void StartSynthesis();
// The samples of a clip by name, made by StartSynthesis (waiting for them if they are not ready
// yet; made on the spot if StartSynthesis was not called). Aliases give their clip's samples.
// Null for an unknown name.
const AudioClip* SynthesizedSamples(std::string_view name);

}  // namespace engine
