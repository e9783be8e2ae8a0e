/*
 * Records plays without making sound. Play logs each request and raises its clip's count, then
 * stores a voice unless it is a one-shot; the other calls edit or remove that voice by its source
 * handle. History and counts are separate from voices, so stopping a sound erases neither.
 */
#include "engine/audio/silent_audio_backend.h"

#include <algorithm>
#include <limits>

#include "engine/core/time.h"

namespace engine {

void SilentAudioBackend::Play(const AudioPlayRequest& request) {
    // A request without a clip is recorded under an empty name.
    const std::string clip = request.clip ? request.clip->name : std::string();
    played_.push_back({clip, request.sourceName, request.volume, request.pitch, request.loop,
                       request.oneShot, Time::UnscaledTime(), Time::FrameCount()});
    if (played_.size() > kKeptPlays) played_.pop_front();
    auto count = counts_.find(clip);
    if (count == counts_.end()) count = counts_.emplace(clip, 0).first;
    // The count stops at the largest int instead of overflowing.
    if (count->second < std::numeric_limits<int>::max()) ++count->second;
    if (request.oneShot) return;
    Voice v{request.source, clip, request.sourceName, request.volume, request.pitch,
            request.loop,   false};
    // Overwriting in place keeps one voice per source and also clears its paused flag.
    if (Voice* existing = Find(request.source)) {
        *existing = v;
    } else {
        voices_.push_back(v);
    }
}

void SilentAudioBackend::Stop(AudioHandle source) {
    std::erase_if(voices_, [&](const Voice& v) { return v.source == source; });
}

void SilentAudioBackend::Pause(AudioHandle source) {
    // A source with no voice, such as one that only played one-shots, is ignored.
    if (Voice* v = Find(source)) v->paused = true;
}

void SilentAudioBackend::Resume(AudioHandle source) {
    if (Voice* v = Find(source)) v->paused = false;
}

void SilentAudioBackend::SetVolume(AudioHandle source, float volume) {
    if (Voice* v = Find(source)) v->volume = volume;
}

void SilentAudioBackend::SetPitch(AudioHandle source, float pitch) {
    if (Voice* v = Find(source)) v->pitch = pitch;
}

int SilentAudioBackend::CountPlayed(std::string_view clip) const {
    const auto count = counts_.find(clip);
    return count == counts_.end() ? 0 : count->second;
}

const SilentAudioBackend::Voice* SilentAudioBackend::VoiceOf(AudioHandle source) const {
    // The cast only reuses the search, which changes nothing. The pointer is good until the voice
    // list next changes.
    return const_cast<SilentAudioBackend*>(this)->Find(source);
}

SilentAudioBackend::Voice* SilentAudioBackend::Find(AudioHandle source) {
    for (auto& v : voices_) {
        if (v.source == source) return &v;
    }
    return nullptr;
}

}  // namespace engine
