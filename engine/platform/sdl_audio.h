#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

struct Mix_Chunk;

namespace engine {

// The SDL_mixer backend: each source's own sound on a mixer channel of its own, one-shots on
// free channels, the listener volume as the mixer's master volume. Clips carry their samples
// (synthesised in code); they are turned into mixer chunks once each. Pitch: a looping sound
// (the engine) is resampled as it plays, so its pitch can follow the throttle smoothly; any
// other sound is resampled once at the pitch it starts with.
class SdlAudio : public AudioBackend {
  public:
    // Opens the audio device; null with the reason in error when there is none.
    static std::unique_ptr<SdlAudio> Open(std::string& error);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void Play(const AudioPlayRequest& request) override;
    void Stop(AudioHandle source) override;
    void Ended(AudioHandle source) override;
    void Pause(AudioHandle source) override;
    void Resume(AudioHandle source) override;
    void SetVolume(AudioHandle source, float volume) override;
    void SetPitch(AudioHandle source, float pitch) override;
    void SetMasterVolume(float volume) override;
    // Silences everything (a game that restarts leaves nothing playing).
    void StopAll();

    // For tests: the number of channels sounding now, and whether a source's own sound is.
    int PlayingChannels() const;
    bool SourcePlaying(AudioHandle source) const;
    int OutputRate() const { return rate_; }

    struct Stream;  // a resampling loop on a channel

  private:
    SdlAudio() = default;
    struct Voice {
        int channel = -1;
        std::uint64_t serial = 0;  // which play owns the channel
        float volume = 1;          // before the master volume
        std::shared_ptr<Stream> stream;
    };
    void ApplyVolume(const Voice& v) const;
    void Halt(const Voice& v);
    Mix_Chunk* ChunkFor(const AudioClipPtr& clip, float pitch);
    int StartChannel(Mix_Chunk* chunk, int loops);
    bool Owns(const Voice& v) const;

    int rate_ = 44100;
    int channels_ = 2;
    int channelCount_ = 32;
    std::uint64_t nextSerial_ = 1;
    struct Chunk {
        std::vector<std::int16_t> data;  // interleaved frames at the output rate
        Mix_Chunk* chunk = nullptr;
    };
    std::map<std::pair<const void*, int>, Chunk> chunks_;  // (clip, pitch in %) -> chunk
    float master_ = 1;
    std::map<AudioHandle, Voice> voices_;  // a source's own sound
    std::multimap<AudioHandle, Voice> oneShots_;
    std::map<int, std::uint64_t> channelSerial_;  // the play a channel was last given to
    std::map<const void*, AudioClipPtr> keep_;    // clips whose samples streams read
};

}  // namespace engine
