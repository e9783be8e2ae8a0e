/*
 * Builds the level's short sounds from tables of tones and registers them with the engine. One
 * table gives resources, whose objects play their clip on waking and then destroy themselves; the
 * other gives clips only, for audio sources to look up by name. Both go through the same
 * synthesiser. Creating a resource whose name is not registered yet fills in both tables first, so
 * the order of calls does not matter for resources.
 */
#include "game/level/level_sounds.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio_clip_library.h"
#include "engine/audio/audio_source.h"
#include "engine/core/camera.h"
#include "engine/core/engine.h"

namespace game {
namespace {

constexpr int kRate = 22050;

// A clip of tones played one after the other, each with a quick attack and an exponential
// decay, so that the sounds are short and bright.
struct Tone {
    float hz;
    float seconds;
};

engine::AudioClip Synthesise(const char* name, const std::vector<Tone>& tones, float decay) {
    engine::AudioClip clip;
    clip.name = name;
    clip.sampleRate = kRate;
    for (const Tone& t : tones) {
        // A fraction of a sample is dropped while the duration below adds the full time: 0.07 s is
        // 1543.5 samples, of which 1543 are made.
        const int n = static_cast<int>(t.seconds * kRate);
        for (int i = 0; i < n; ++i) {
            const float s = static_cast<float>(i) / kRate;
            // The attack reaches full level after 1/400 s, about 55 samples, so that a tone starts
            // from zero without a click. With a decay of 12, a 0.18 s tone ends at exp(-2.16),
            // about 0.12 of its level.
            const float env = std::min(1.0f, s * 400.0f) * std::exp(-s * decay);
            clip.samples.push_back(0.45f * env * std::sin(6.2831853f * t.hz * s));
        }
        clip.duration += t.seconds;
    }
    return clip;
}

struct SoundDef {
    const char* name;
    std::vector<Tone> tones;
    float decay;
};

const std::vector<SoundDef>& Sounds() {
    static const std::vector<SoundDef> defs{
        {"BeapSound", {{1320, 0.18f}}, 12},
        {"StarSound", {{988, 0.08f}, {1319, 0.08f}, {1976, 0.2f}}, 14},
        {"CoinSound", {{1568, 0.07f}, {2093, 0.22f}}, 16},
        {"ButtonIn", {{330, 0.12f}}, 30},
        {"ButtonOut", {{220, 0.12f}}, 30},
        {"PickUp", {{784, 0.1f}, {1047, 0.1f}, {1568, 0.25f}}, 10},
    };
    return defs;
}

// Clips that audio sources of the scene play; not resources of their own.
const std::vector<SoundDef>& Clips() {
    static const std::vector<SoundDef> defs{
        {kCrashClip, {{90, 0.12f}, {60, 0.4f}}, 6},
        {kEngineStartClip, {{70, 0.2f}, {95, 0.25f}, {120, 0.3f}}, 3},
        {kJingleWin, {{523, 0.15f}, {659, 0.15f}, {784, 0.15f}, {1047, 0.45f}}, 4},
        {kJingleFail, {{392, 0.25f}, {330, 0.25f}, {262, 0.6f}}, 3},
    };
    return defs;
}

}  // namespace

void RegisterLevelSounds() {
    engine::Engine& e = engine::Engine::Current();
    auto& clips = engine::AudioClipLibrary::Get();
    for (const SoundDef& def : Clips()) {
        if (!clips.Has(def.name)) clips.Register(Synthesise(def.name, def.tones, def.decay));
    }
    for (const SoundDef& def : Sounds()) {
        if (e.HasResource(def.name)) continue;
        if (!clips.Has(def.name)) clips.Register(Synthesise(def.name, def.tones, def.decay));
        // The factory below runs long after this loop, so it captures its own copy of the name.
        const std::string name = def.name;
        e.RegisterResource(name, [name]() -> engine::Object& {
            engine::Object& obj = engine::Object::Create(name);
            auto& source = obj.AddComponent<engine::AudioSource>();
            source.clip = engine::AudioClipLibrary::Get().Find(name);
            source.playOnAwake = true;
            // Without a clip the length is 0 and the object still goes after 0.05 s. With one,
            // that margin keeps the end of the sound from being cut off.
            const float length = source.clip ? source.clip->duration : 0;
            engine::Destroy(obj, length + 0.05f);
            return obj;
        });
    }
}

engine::Object* MainCamera() {
    engine::Camera* cam = engine::Camera::Main();
    return cam ? cam->ObjectPtr() : nullptr;
}

engine::Object* CreateResource(std::string_view resource) {
    engine::Engine& e = engine::Engine::Current();
    // A name outside the tables comes through here on every call; registration then skips what is
    // already present.
    if (!e.HasResource(resource)) RegisterLevelSounds();
    return e.InstantiateResource(resource);
}

engine::Object* CreateAtMainCamera(std::string_view resource) {
    engine::Object* obj = CreateResource(resource);
    if (obj) {
        // Placed once at creation, so the sound does not follow a camera that moves afterwards.
        if (engine::Object* cam = MainCamera()) obj->SetPosition(cam->Position());
    }
    return obj;
}

}  // namespace game
