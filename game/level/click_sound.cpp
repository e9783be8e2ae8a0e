/*
 * Synthesises a click and registers it as a resource whose instances play it and remove
 * themselves. CreateClickSound registers before it instantiates, so callers need no set-up call.
 */
#include "game/level/click_sound.h"

#include <cmath>

#include "engine/audio/audio_clip_library.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"

namespace game {
namespace {

constexpr const char* kName = "ButtonClick";
constexpr float kLength = 0.06f;

// A short, bright tick: a decaying 1.6 kHz tone.
engine::AudioClip SynthesiseClick() {
    engine::AudioClip clip;
    clip.name = kName;
    clip.duration = kLength;
    clip.sampleRate = 22050;
    // 0.06 s at 22050 samples a second gives about 1323 samples.
    const int n = static_cast<int>(kLength * static_cast<float>(clip.sampleRate));
    clip.samples.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(clip.sampleRate);
        // The tone starts at half amplitude and has decayed to about 1.5% of that by 0.06 s, so
        // the cut at the end is hardly heard.
        clip.samples[static_cast<std::size_t>(i)] =
            0.5f * std::sin(2.0f * 3.14159265f * 1600.0f * t) * std::exp(-t * 70.0f);
    }
    return clip;
}

}  // namespace

void RegisterClickSound() {
    engine::Engine& e = engine::Engine::Current();
    if (e.HasResource(kName)) return;
    auto& clips = engine::AudioClipLibrary::Get();
    // The clip is checked apart from the resource, so one already registered under this name is
    // kept.
    if (!clips.Has(kName)) clips.Register(SynthesiseClick());
    e.RegisterResource(kName, []() -> engine::Object& {
        engine::Object& obj = engine::Object::Create(kName);
        auto& source = obj.AddComponent<engine::AudioSource>();
        source.clip = engine::AudioClipLibrary::Get().Find(kName);
        source.playOnAwake = true;
        // The extra 0.05 s keeps the object alive until the clip has ended.
        engine::Destroy(obj, kLength + 0.05f);
        return obj;
    });
}

engine::Object* CreateClickSound() {
    RegisterClickSound();
    return engine::Engine::Current().InstantiateResource(kName);
}

}  // namespace game
