#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

// A backend that plays nothing and records what was played, for headless runs, tests and the
// state dump. A long run keeps the most recent plays and a count of every clip's plays, so its
// memory stays flat however many levels it plays.
class SilentAudioBackend : public AudioBackend {
  public:
    struct Record {
        std::string clip;
        std::string source;
        float volume = 1;
        float pitch = 1;
        bool loop = false;
        bool oneShot = false;
        double time = 0;  // running time (unscaled) when it started
        std::int64_t frame = 0;
    };
    // A source's own sound that is sounding now (one-shots are not tracked after they start).
    struct Voice {
        AudioHandle source = 0;
        std::string clip;
        std::string sourceName;
        float volume = 1;
        float pitch = 1;
        bool loop = false;
        bool paused = false;
    };

    void Play(const AudioPlayRequest& request) override;
    void Stop(AudioHandle source) override;
    void Ended(AudioHandle source) override { Stop(source); }
    void Pause(AudioHandle source) override;
    void Resume(AudioHandle source) override;
    void SetVolume(AudioHandle source, float volume) override;
    void SetPitch(AudioHandle source, float pitch) override;
    void SetMasterVolume(float volume) override { masterVolume_ = volume; }

    // Plays kept; older ones are dropped first.
    static constexpr std::size_t kKeptPlays = 1024;

    const std::deque<Record>& Played() const { return played_; }
    // Every play of the clip since the start (or the last ClearRecords), kept or not.
    int CountPlayed(std::string_view clip) const;
    const std::vector<Voice>& Voices() const { return voices_; }
    const Voice* VoiceOf(AudioHandle source) const;
    float MasterVolume() const { return masterVolume_; }
    void ClearRecords() {
        played_.clear();
        counts_.clear();
    }

  private:
    Voice* Find(AudioHandle source);

    std::deque<Record> played_;
    std::map<std::string, int, std::less<>> counts_;
    std::vector<Voice> voices_;
    float masterVolume_ = 1;
};

}  // namespace engine
