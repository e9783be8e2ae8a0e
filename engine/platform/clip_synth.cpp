/*
 * Keeps the game's clip recipes and makes their samples once per process. SetSynthClips fills the
 * registry, which stays fixed from then on, so it has to come before StartSynthesis. That call
 * sets up one promise and one shared future per recipe, and a detached worker fulfils them in
 * order. SynthesizedSamples resolves a name to an index and waits on the future there; in the
 * browser, which has no worker, it runs the recipe itself.
 */
#include "engine/platform/clip_synth.h"

#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/audio/audio_clip_library.h"

namespace engine {
namespace {

// What the game handed over. Filled once, before any clip is made, so that the worker thread
// reads it without a lock.
struct Registry {
    std::vector<SynthClipDef> defs;
    std::vector<SynthClipAlias> aliases;
    std::vector<std::string_view> names;
    bool set = false;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

const std::vector<SynthClipDef>& Defs() {
    return TheRegistry().defs;
}

// The pointer leads into the registry's vector and stays good because that vector is not changed
// once set.
const SynthClipDef* FindDef(std::string_view name) {
    for (const SynthClipDef& d : Defs()) {
        if (d.name == name) return &d;
    }
    return nullptr;
}

// Every clip's samples, made once per process on one worker thread in the order of Defs.
struct Bank {
    // Guards the fields below. The worker does not take it: it writes only through its promises.
    std::mutex mutex;
    bool started = false;
    std::vector<std::shared_future<AudioClip>> clips;  // by the index in Defs
#ifdef __EMSCRIPTEN__
    std::shared_ptr<std::vector<std::promise<AudioClip>>> pending;  // made when first asked for
    std::vector<bool> made;
#endif
    ~Bank() {
#ifndef __EMSCRIPTEN__
        for (auto& c : clips)
            if (c.valid()) c.wait();  // the worker ends before the bank goes
#endif
    }
};

Bank& TheBank() {
    static Bank bank;
    return bank;
}

}  // namespace

void SetSynthClips(std::vector<SynthClipDef> defs, std::vector<SynthClipAlias> aliases) {
    // Taken before TheBank on purpose: function statics are destroyed in reverse order of
    // construction, so when both are first used here the registry outlives the wait in ~Bank for
    // the worker that reads it.
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(TheBank().mutex);
    // A later call is dropped whole, since replacing the list could pull it from under the worker.
    if (r.set || TheBank().started) return;
    r.set = true;
    r.defs = std::move(defs);
    r.aliases = std::move(aliases);
    for (const SynthClipDef& d : r.defs)
        r.names.push_back(d.name);
}

const std::vector<std::string_view>& SynthClipNames() {
    return TheRegistry().names;
}

float SynthClipDuration(std::string_view name) {
    const SynthClipDef* d = FindDef(name);
    return d ? d->duration : 0.0f;
}

AudioClip SynthesizeClip(std::string_view name) {
    AudioClip clip;
    clip.name = std::string(name);
    const SynthClipDef* d = FindDef(name);
    if (!d) return clip;
    synth::Buf b = d->make();
    clip.sampleRate = kSynthSampleRate;
    clip.samples = std::move(b.s);
    // Measured from the samples made, not copied from the length the recipe declares.
    clip.duration = static_cast<float>(clip.samples.size()) / synth::kRate;
    return clip;
}

const std::vector<SynthClipAlias>& SynthClipAliases() {
    return TheRegistry().aliases;
}

void RegisterSynthClips(bool withAliases) {
    AudioClipLibrary& lib = AudioClipLibrary::Get();
    for (const SynthClipDef& d : Defs())
        lib.Register(std::string(d.name), d.duration);
    if (!withAliases) return;
    for (const auto& [alias, name] : SynthClipAliases())
        lib.Register(std::string(alias), SynthClipDuration(name));
}

void StartSynthesis() {
    Bank& bank = TheBank();
    std::lock_guard<std::mutex> lock(bank.mutex);
    if (bank.started) return;
    bank.started = true;
    // Shared with the worker, which is detached and goes on using the promises after this function
    // has returned.
    auto promises = std::make_shared<std::vector<std::promise<AudioClip>>>(Defs().size());
    for (auto& p : *promises)
        bank.clips.push_back(p.get_future().share());
#ifdef __EMSCRIPTEN__
    // The page runs no threads: each clip is made on the main thread when first asked for.
    bank.pending = std::move(promises);
#else
    std::thread([promises] {
        for (std::size_t i = 0; i < Defs().size(); ++i)
            (*promises)[i].set_value(SynthesizeClip(Defs()[i].name));
    }).detach();
#endif
}

const AudioClip* SynthesizedSamples(std::string_view name) {
    for (const auto& [alias, clip] : SynthClipAliases())
        if (alias == name) name = clip;
    const auto& defs = Defs();
    std::size_t index = defs.size();
    for (std::size_t i = 0; i < defs.size(); ++i)
        if (defs[i].name == name) index = i;
    if (index == defs.size()) return nullptr;
    // Called before the lock below, because it takes the same mutex, which is not recursive.
    StartSynthesis();
    Bank& bank = TheBank();
    std::shared_future<AudioClip> f;
    {
        std::lock_guard<std::mutex> lock(bank.mutex);
        // The future is copied under the lock but waited on outside it, so a slow clip does not
        // block other callers.
        f = bank.clips[index];
#ifdef __EMSCRIPTEN__
        bank.made.resize(defs.size());
        // A promise accepts a value only once; a second set_value would throw.
        if (!bank.made[index]) {
            bank.made[index] = true;
            (*bank.pending)[index].set_value(SynthesizeClip(defs[index].name));
        }
#endif
    }
    // The samples live in the future's shared state, which bank.clips also holds, so the pointer
    // outlasts the local copy.
    return &f.get();
}

}  // namespace engine
