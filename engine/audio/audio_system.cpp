/*
 * Drives sound playback from the frame loop: a hook calls Advance once per frame, which moves each
 * tracked source on and then drops those that have stopped or are gone. Volumes are clamped and
 * stored here before they go to the backend, so the stored listener volume can be handed to a
 * replacement backend.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/audio/audio_source.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"

namespace engine {

float ClampVolume(float volume) {
    // std::clamp would pass a NaN through, since its comparisons with NaN are all false.
    if (std::isnan(volume)) return 0;
    return std::clamp(volume, 0.0f, 1.0f);
}

AudioSystem::AudioSystem() : backend_(std::make_unique<SilentAudioBackend>()) {
    hook_ = Engine::Current().AddHook(FramePhase::AfterRoutines,
                                      [this] { Advance(Time::UnscaledDeltaTime()); });
}

AudioSystem::~AudioSystem() {
    // The hook's callback captures this, so it must not outlive the system.
    hook_.Disconnect();
}

AudioSystem& AudioSystem::Get() {
    return Engine::Current().Service<AudioSystem>();
}

AudioSystem* AudioSystem::Find() {
    return Engine::HasCurrent() ? Engine::Current().FindService<AudioSystem>() : nullptr;
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
    backend_->SetMasterVolume(listenerVolume_);
}

void AudioSystem::SetListenerVolume(float volume) {
    listenerVolume_ = ClampVolume(volume);
    backend_->SetMasterVolume(listenerVolume_);
}

float AudioSystem::BusVolume(AudioBus bus) const {
    const auto i = static_cast<std::size_t>(bus);
    // An out-of-range bus reads as 1, which leaves a source's volume unchanged when multiplied.
    return i < std::size(busVolumes_) ? busVolumes_[i] : 1.0f;
}

void AudioSystem::SetBusVolume(AudioBus bus, float volume) {
    const auto i = static_cast<std::size_t>(bus);
    if (i >= std::size(busVolumes_)) return;
    const float v = ClampVolume(volume);
    // Compares after clamping: setting 1.5 on a bus already at 1 sends nothing to the backend.
    if (v == busVolumes_[i]) return;
    busVolumes_[i] = v;
    for (const auto& r : playing_) {
        AudioSource* s = r.Get();
        // A stopped source stays listed until the next Advance, hence the Tracked check.
        if (s && s->bus == bus && s->Tracked()) backend_->SetVolume(s->Handle(), s->HeardVolume());
    }
}

void AudioSystem::Track(AudioSource& source) {
    for (const auto& r : playing_) {
        // A second entry would advance the source twice per frame.
        if (r.Get() == &source) return;
    }
    playing_.emplace_back(&source);
}

void AudioSystem::Advance(float seconds) {
    // A source may stop others while it advances; work on a copy.
    const auto snapshot = playing_;
    for (const auto& r : snapshot) {
        if (AudioSource* s = r.Get()) s->Advance(seconds);
    }
    // Paused sources still count as tracked, so they stay listed.
    std::erase_if(playing_, [](const Ref<AudioSource>& r) {
        AudioSource* s = r.Get();
        return !s || !s->Tracked();
    });
}

}  // namespace engine
