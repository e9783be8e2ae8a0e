/*
 * Tracks the playback state of one sound and mirrors each change to the backend under a handle.
 * Play registers the source with the audio system, which then calls Advance to move its clock and
 * detect the end of the clip. The clock runs here and not in the backend, so a sound ends at the
 * right time even when nothing is audible. One-shots bypass the clock and only leave a flag that
 * Stop reads.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/object.h"
#include "engine/core/time.h"

namespace engine {

AudioHandle AudioSource::Handle() {
    // Zero means no handle yet; one is drawn on first need and then kept.
    if (handle_ == 0) handle_ = AudioSystem::Get().NewHandle();
    return handle_;
}

float AudioSource::HeardVolume() const {
    const AudioSystem* sys = AudioSystem::Find();
    // Looks the system up without creating it; with none the bus counts as full volume.
    return ClampVolume(volume_ * (sys ? sys->BusVolume(bus) : 1.0f));
}

void AudioSource::SetVolume(float volume) {
    const float v = ClampVolume(volume);
    if (v == volume_) return;
    volume_ = v;
    if (playing_) AudioSystem::Get().Backend().SetVolume(Handle(), HeardVolume());
}

void AudioSource::SetPitch(float pitch) {
    const float p = std::isnan(pitch) ? 1.0f : std::clamp(pitch, -3.0f, 3.0f);
    if (p == pitch_) return;
    pitch_ = p;
    if (playing_) AudioSystem::Get().Backend().SetPitch(Handle(), pitch_);
}

void AudioSource::Play() {
    if (!clip || !IsActiveAndEnabled()) return;
    AudioSystem& sys = AudioSystem::Get();
    playing_ = true;
    paused_ = false;
    time_ = 0;
    startFrame_ = Time::FrameCount();
    sys.Track(*this);
    sys.Backend().Play({Handle(), clip, Name(), HeardVolume(), pitch_, loop, false});
}

void AudioSource::Stop() {
    // One-shots count too, so Stop silences them even when the source's own sound has already
    // ended.
    const bool sounding = playing_ || oneShots_;
    playing_ = false;
    paused_ = false;
    oneShots_ = false;
    time_ = 0;
    if (!sounding) return;
    // During teardown the audio system may be gone already; then nothing is sounding anyway.
    if (AudioSystem* sys = AudioSystem::Find()) sys->Backend().Stop(Handle());
}

void AudioSource::Pause() {
    if (!playing_ || paused_) return;
    paused_ = true;
    AudioSystem::Get().Backend().Pause(Handle());
}

void AudioSource::UnPause() {
    if (!playing_ || !paused_) return;
    paused_ = false;
    AudioSystem::Get().Backend().Resume(Handle());
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    if (!oneShot || !IsActiveAndEnabled()) return;
    oneShots_ = true;
    const float v = ClampVolume(HeardVolume() * volumeScale);
    AudioSystem::Get().Backend().Play({Handle(), oneShot, Name(), v, pitch_, false, true});
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

void AudioSource::Advance(float seconds) {
    if (!playing_ || paused_) return;
    // The frame it started in has not been heard yet.
    if (startFrame_ == Time::FrameCount()) return;
    // Negative pitch also moves the clock forward, and pitch 0 holds it still.
    time_ += seconds * std::fabs(pitch_);
    const float length = clip ? clip->duration : 0.0f;
    if (time_ < length) return;
    if (loop && length > 0) {
        // Keeps the overshoot so the loop stays in step: 5 seconds into a 2 second clip becomes 1.
        // A looping clip of zero length takes neither branch and stays playing.
        time_ = std::fmod(time_, length);
    } else if (!loop) {
        playing_ = false;
        time_ = 0;
        AudioSystem::Get().Backend().Ended(Handle());
    }
}

}  // namespace engine
