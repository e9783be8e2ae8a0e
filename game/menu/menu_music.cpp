/*
 * Computes the menu tune sample by sample and keeps it in the clip library. The accessor looks the
 * clip up by name first and synthesises only when it is absent, so the name set on the clip must
 * match the one searched for.
 */
#include "game/menu/menu_music.h"

#include <cmath>

#include "engine/audio/audio_clip_library.h"

namespace game {
namespace {

constexpr int kRate = 22050;
constexpr float kBeat = 0.25f;  // seconds per arpeggio note
constexpr float kPi = 3.14159265f;

float Note(int semitonesFromA4) {
    // Equal temperament: 12 semitones double the frequency, so -9 gives about 261.6 Hz and +3
    // about 523.3 Hz.
    return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f);
}

// Four bars, one chord each (C, G, A minor, F), eight arpeggio notes a bar over a soft bass.
engine::AudioClip Synthesise() {
    const int chords[4][3] = {{-9, -5, -2}, {-14, -10, -7}, {-12, -9, -5}, {-16, -12, -9}};
    const int pattern[8] = {0, 1, 2, 1, 0, 2, 1, 2};
    engine::AudioClip clip;
    clip.name = "MenuMusic";
    clip.sampleRate = kRate;
    const int notesPerBar = 8;
    // 0.25 * 22050 is cut to 5512 samples, so the clip has 32 * 5512 = 176384, just under 8 s.
    const int noteSamples = static_cast<int>(kBeat * kRate);
    const int total = 4 * notesPerBar * noteSamples;
    clip.duration = static_cast<float>(total) / kRate;
    clip.samples.resize(static_cast<std::size_t>(total));
    for (int i = 0; i < total; ++i) {
        const int note = i / noteSamples;
        const int bar = note / notesPerBar;
        const float t = static_cast<float>(i) / kRate;
        const float inNote = static_cast<float>(i % noteSamples) / kRate;
        const float lead = Note(chords[bar][pattern[note % notesPerBar]] + 12);
        const float bass = Note(chords[bar][0] - 12);
        const float envelope = std::exp(-inNote * 9.0f);
        // The peaks add up to at most 0.34, well inside the -1 to 1 range.
        const float s =
            0.22f * envelope * std::sin(2 * kPi * lead * t) + 0.12f * std::sin(2 * kPi * bass * t);
        clip.samples[static_cast<std::size_t>(i)] = s;
    }
    return clip;
}

}  // namespace

engine::AudioClipPtr MenuMusicClip() {
    auto& library = engine::AudioClipLibrary::Get();
    if (auto clip = library.Find("MenuMusic")) return clip;
    return library.Register(Synthesise());
}

}  // namespace game
