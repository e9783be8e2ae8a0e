#include "game/level/drive_sounds.h"

#include <cmath>
#include <cstdint>

#include "engine/audio/audio_clip_library.h"

namespace game {
namespace {

constexpr int kRate = 22050;
constexpr float kTwoPi = 6.2831853f;

// A low engine hum: a firing pulse at 55 Hz with its harmonics and a little rasp. Every partial
// fits the clip's length a whole number of times, so the loop has no seam.
engine::AudioClip EngineLoop() {
    engine::AudioClip clip;
    clip.name = kEngineLoopClip;
    clip.sampleRate = kRate;
    clip.duration = 1.0f;
    const int n = kRate;
    clip.samples.resize(static_cast<std::size_t>(n));
    const float partials[][2] = {{55, 0.5f}, {110, 0.32f}, {165, 0.18f}, {220, 0.1f}, {330, 0.05f}};
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        float s = 0;
        for (const auto& p : partials)
            s += p[1] * std::sin(kTwoPi * p[0] * t);
        // The rumble of the cylinders: the hum swells 27.5 times a second.
        s *= 0.75f + 0.25f * std::sin(kTwoPi * 27.5f * t);
        clip.samples[static_cast<std::size_t>(i)] = 0.5f * s;
    }
    return clip;
}

// A brake: a burst of hiss with a squeal that fades.
engine::AudioClip BrakeSqueal() {
    engine::AudioClip clip;
    clip.name = kBrakeClip;
    clip.sampleRate = kRate;
    clip.duration = 0.45f;
    const int n = static_cast<int>(clip.duration * kRate);
    clip.samples.resize(static_cast<std::size_t>(n));
    std::uint32_t seed = 2024;
    float low = 0;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        seed = seed * 1664525u + 1013904223u;
        const float noise = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
        low += 0.35f * (noise - low);  // a softer hiss
        const float env = std::min(1.0f, t * 200.0f) * std::exp(-t * 7.0f);
        const float squeal = std::sin(kTwoPi * (2400 + 300 * t) * t) * std::exp(-t * 5.0f);
        clip.samples[static_cast<std::size_t>(i)] = env * (0.35f * low + 0.18f * squeal);
    }
    return clip;
}

}  // namespace

void RegisterDriveSounds() {
    auto& clips = engine::AudioClipLibrary::Get();
    if (!clips.Has(kEngineLoopClip)) clips.Register(EngineLoop());
    if (!clips.Has(kBrakeClip)) clips.Register(BrakeSqueal());
}

}  // namespace game
