/*
 * Plays requests on mixer channels, with samples converted beforehand to the output format. Play
 * gets a chunk from ChunkFor, which caches one per clip and rounded pitch, starts it on a free
 * channel and stamps that channel with a new serial. The mixer reuses channels, so a Voice may
 * touch its channel only while the serials still match, which Owns checks. A source's own looping
 * sound is started at pitch 1, and StreamEffect then overwrites its output on the audio thread at
 * the current pitch. The chunk data and the Stream must therefore outlive the channel's use of
 * them.
 */
#include "engine/platform/sdl_audio.h"

#include "engine/platform/clip_synth.h"
#include "engine/platform/quiet_stderr.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {

// A looping sound resampled on the audio thread at a pitch the game may change at any time.
struct SdlAudio::Stream {
    const std::vector<std::int16_t>* frames = nullptr;  // the clip at pitch 1, interleaved
    int channels = 2;
    // Fractional, and touched only by StreamEffect, so unlike pitch it needs no atomic.
    double position = 0;  // in frames
    std::atomic<float> pitch{1};
};

namespace {

// Drops the sign and keeps the reading step above zero: -1.5 gives 1.5, and 0 gives 0.1.
float ClampPitch(float pitch) {
    return std::clamp(std::abs(pitch), 0.1f, 3.0f);
}

// Mixer effect: replaces the channel's data with the loop read at the stream's pitch.
void StreamEffect(int /*channel*/, void* stream, int len, void* udata) {
    auto* s = static_cast<SdlAudio::Stream*>(udata);
    auto* out = static_cast<std::int16_t*>(stream);
    const auto& in = *s->frames;
    const int ch = s->channels;
    const std::size_t frames = in.size() / static_cast<std::size_t>(ch);
    // Too short to blend between two frames: the mixer's own data stays in the buffer.
    if (frames < 2) return;
    // len is in bytes: 4096 bytes of 16-bit stereo are 1024 frames.
    const int outFrames = len / static_cast<int>(sizeof(std::int16_t)) / ch;
    const double step = s->pitch.load(std::memory_order_relaxed);
    double pos = s->position;
    for (int i = 0; i < outFrames; ++i) {
        const auto i0 = static_cast<std::size_t>(pos);
        // The last frame blends into frame 0, so the loop joins without a jump.
        const std::size_t i1 = (i0 + 1) % frames;
        // At position 2.25 the output is three quarters of frame 2 and one quarter of frame 3.
        const auto f = static_cast<float>(pos - static_cast<double>(i0));
        for (int c = 0; c < ch; ++c) {
            const float a = in[i0 * static_cast<std::size_t>(ch) + static_cast<std::size_t>(c)];
            const float b = in[i1 * static_cast<std::size_t>(ch) + static_cast<std::size_t>(c)];
            out[i * ch + c] = static_cast<std::int16_t>(a + (b - a) * f);
        }
        pos += step;
        if (pos >= static_cast<double>(frames)) pos -= static_cast<double>(frames);
    }
    // The next buffer goes on from here, so there is no click between buffers.
    s->position = pos;
}

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::Open(std::string& error) {
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // Exactly this format: the chunks are made for it.
    if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        error = Mix_GetError();
        // No SdlAudio exists yet whose destructor would undo the init.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudio> a(new SdlAudio());
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    // ChunkFor converts to the rate and channel count read back here; a zero falls back to the
    // value asked for.
    Mix_QuerySpec(&rate, &format, &channels);
    a->rate_ = rate > 0 ? rate : 44100;
    a->channels_ = channels > 0 ? channels : 2;
    Mix_AllocateChannels(a->channelCount_);
    // The mixer marks a paused channel with the current tick, so a pause in the very first
    // millisecond after SDL started (tick 0) would read as not paused: let the clock move on.
    while (SDL_GetTicks() == 0)
        SDL_Delay(1);
    return a;
}

SdlAudio::~SdlAudio() {
    Mix_HaltChannel(-1);  // also removes the stream effects before the streams go
    voices_.clear();
    oneShots_.clear();
    for (auto& [key, c] : chunks_)
        Mix_FreeChunk(c.chunk);
    // Mix_QuickLoad_RAW only points at the samples, so these vectors own the memory and go after
    // the chunks that refer to it.
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::ChunkFor(const AudioClipPtr& clip, float pitch) {
    if (!clip) return nullptr;
    // Clips known by name only take the samples synthesised for that name.
    const AudioClip* src = clip.get();
    if (src->samples.empty()) src = SynthesizedSamples(clip->name);
    if (!src || src->samples.empty() || src->sampleRate <= 0) return nullptr;
    // Rounding to hundredths bounds the cache: clamped pitches give keys from 10 to 300, so 1.234
    // and 1.23 share the chunk for 123.
    const int cents = static_cast<int>(std::lround(pitch * 100));
    const auto key = std::make_pair(static_cast<const void*>(clip.get()), cents);
    auto it = chunks_.find(key);
    if (it != chunks_.end()) return it->second.chunk;
    keep_[clip.get()] = clip;  // the address stays this clip's while the chunk exists
    // Resample to the output rate and the pitch, into interleaved 16-bit frames.
    const double step = static_cast<double>(src->sampleRate) / rate_ * (cents / 100.0);
    const std::size_t n = src->samples.size();
    const auto outFrames = static_cast<std::size_t>(static_cast<double>(n) / step);
    Chunk c;
    c.data.resize(outFrames * static_cast<std::size_t>(channels_));
    for (std::size_t i = 0; i < outFrames; ++i) {
        const double pos = static_cast<double>(i) * step;
        const auto i0 = static_cast<std::size_t>(pos);
        // Past the end the last sample is held; unlike StreamEffect, this does not wrap.
        const std::size_t i1 = std::min(i0 + 1, n - 1);
        const auto f = static_cast<float>(pos - static_cast<double>(i0));
        const float v = src->samples[i0] + (src->samples[i1] - src->samples[i0]) * f;
        // Clamped first, since a value beyond the 16-bit range could not be converted. The one
        // mono value then goes to each output channel.
        const auto s = static_cast<std::int16_t>(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
        for (int ch = 0; ch < channels_; ++ch)
            c.data[i * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(ch)] = s;
    }
    c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.data.data()),
                                static_cast<Uint32>(c.data.size() * sizeof(std::int16_t)));
    if (!c.chunk) return nullptr;
    auto& slot = chunks_[key];
    // Moving the vector keeps its buffer where it is, so the pointer inside the mixer chunk stays
    // right.
    slot = std::move(c);
    return slot.chunk;
}

int SdlAudio::StartChannel(Mix_Chunk* chunk, int loops) {
    // -1 asks for any free channel. If none is free, the count doubles (32 to 64) without
    // disturbing what plays, and a second failure reaches the caller as a negative number.
    int ch = Mix_PlayChannel(-1, chunk, loops);
    if (ch < 0) {  // every channel busy: make room
        channelCount_ *= 2;
        Mix_AllocateChannels(channelCount_);
        ch = Mix_PlayChannel(-1, chunk, loops);
    }
    return ch;
}

// If play 5 had channel 3 and play 9 was given it later, the voice with serial 5 no longer owns
// it, and stopping that voice leaves play 9 alone.
bool SdlAudio::Owns(const Voice& v) const {
    if (v.channel < 0) return false;
    auto it = channelSerial_.find(v.channel);
    return it != channelSerial_.end() && it->second == v.serial;
}

void SdlAudio::ApplyVolume(const Voice& v) const {
    // The mixer's full volume is 128: a voice at 0.5 under a master of 0.5 gets 32.
    if (Owns(v)) Mix_Volume(v.channel, static_cast<int>(std::lround(v.volume * master_ * 128)));
}

void SdlAudio::Halt(const Voice& v) {
    if (Owns(v)) {
        Mix_HaltChannel(v.channel);
        // From here on, copies of this voice no longer own the channel.
        channelSerial_.erase(v.channel);
    }
}

void SdlAudio::Play(const AudioPlayRequest& r) {
    // Forget one-shots whose channels have finished or gone to other sounds.
    for (auto it = oneShots_.begin(); it != oneShots_.end();) {
        // Mix_Playing is also true for a paused channel, so paused one-shots stay and can be
        // resumed.
        if (!Owns(it->second) || !Mix_Playing(it->second.channel)) {
            it = oneShots_.erase(it);
        } else {
            ++it;
        }
    }
    const float pitch = ClampPitch(r.pitch);
    const bool stream = r.loop && !r.oneShot;
    Mix_Chunk* chunk = ChunkFor(r.clip, stream ? 1.0f : pitch);
    // With no samples the request is dropped before the source's current sound is touched.
    if (!chunk) return;
    // A source has one sound of its own, which a new one replaces; one-shots may overlap.
    if (!r.oneShot) {
        auto it = voices_.find(r.source);
        if (it != voices_.end()) {
            Halt(it->second);
            voices_.erase(it);
        }
    }
    const int ch = StartChannel(chunk, r.loop ? -1 : 0);
    if (ch < 0) return;
    Voice v;
    v.channel = ch;
    v.serial = nextSerial_++;
    v.volume = r.volume;
    channelSerial_[ch] = v.serial;
    // Needs the serial recorded just above, or Owns would refuse. The channel may still carry the
    // volume of its previous sound.
    ApplyVolume(v);
    if (stream) {
        v.stream = std::make_shared<Stream>();
        // 100 is the key ChunkFor used for pitch 1. Map entries do not move, so the address holds
        // as more chunks are added.
        v.stream->frames = &chunks_[{r.clip.get(), 100}].data;
        v.stream->channels = channels_;
        v.stream->pitch = pitch;
        // The mixer gets a bare pointer; the voice stored below keeps the stream alive, so a voice
        // must be halted before it is erased.
        Mix_RegisterEffect(ch, StreamEffect, nullptr, v.stream.get());
    }
    if (r.oneShot) {
        oneShots_.emplace(r.source, v);
    } else {
        voices_[r.source] = v;
    }
}

void SdlAudio::Stop(AudioHandle source) {
    if (auto it = voices_.find(source); it != voices_.end()) {
        Halt(it->second);
        voices_.erase(it);
    }
    auto [lo, hi] = oneShots_.equal_range(source);
    for (auto it = lo; it != hi; ++it)
        Halt(it->second);
    oneShots_.erase(lo, hi);
}

void SdlAudio::Ended(AudioHandle source) {
    auto it = voices_.find(source);
    if (it == voices_.end()) return;
    // A looping stream never ends by itself; anything else has ended on its channel too, or
    // will in a moment: let it finish.
    if (it->second.stream) Halt(it->second);
    // A sound left to finish is no longer tied to its source, so Stop and SetVolume do not reach
    // it.
    voices_.erase(it);
}

void SdlAudio::Pause(AudioHandle source) {
    // Without the ownership check this could pause another source's sound on a reused channel.
    if (auto it = voices_.find(source); it != voices_.end() && Owns(it->second)) {
        Mix_Pause(it->second.channel);
    }
    auto [lo, hi] = oneShots_.equal_range(source);
    for (auto it = lo; it != hi; ++it) {
        if (Owns(it->second)) Mix_Pause(it->second.channel);
    }
}

void SdlAudio::Resume(AudioHandle source) {
    if (auto it = voices_.find(source); it != voices_.end() && Owns(it->second)) {
        Mix_Resume(it->second.channel);
    }
    auto [lo, hi] = oneShots_.equal_range(source);
    for (auto it = lo; it != hi; ++it) {
        if (Owns(it->second)) Mix_Resume(it->second.channel);
    }
}

void SdlAudio::SetVolume(AudioHandle source, float volume) {
    // Changes the source's own sound only; one-shots keep the volume they started with.
    auto it = voices_.find(source);
    if (it == voices_.end()) return;
    it->second.volume = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume(it->second);
}

void SdlAudio::SetPitch(AudioHandle source, float pitch) {
    auto it = voices_.find(source);
    // Sounds that are not streams had their pitch baked into the chunk.
    if (it == voices_.end() || !it->second.stream) return;
    it->second.stream->pitch = ClampPitch(pitch);
}

void SdlAudio::SetMasterVolume(float volume) {
    // Volumes are set per channel, so each voice has to be given its product again.
    master_ = std::clamp(volume, 0.0f, 1.0f);
    for (const auto& [source, v] : voices_)
        ApplyVolume(v);
    for (const auto& [source, v] : oneShots_)
        ApplyVolume(v);
}

void SdlAudio::StopAll() {
    Mix_HaltChannel(-1);  // also removes the stream effects
    voices_.clear();
    oneShots_.clear();
    // Chunks stay cached for later plays, and serials go on counting.
    channelSerial_.clear();
}

int SdlAudio::PlayingChannels() const {
    return Mix_Playing(-1);
}

bool SdlAudio::SourcePlaying(AudioHandle source) const {
    auto it = voices_.find(source);
    return it != voices_.end() && Owns(it->second) && Mix_Playing(it->second.channel) &&
           !Mix_Paused(it->second.channel);
}

}  // namespace engine
