/*
 * Sends play requests to the SDL mixer backend and asks it what is sounding. A source is just a
 * number chosen by the test: it has one main sound, which a new play replaces, and any one-shots
 * on top. SourcePlaying answers for one source, PlayingChannels counts over all of them.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "content/art/game_art.h"
#include "engine/audio/audio_clip.h"
#include "engine/platform/clip_synth.h"
#include "engine/platform/sdl_audio.h"

namespace engine {
namespace {

// The mixer backend on SDL's dummy sound driver: it mixes for real, into nothing.
class SdlAudioTest : public ::testing::Test {
  protected:
    std::unique_ptr<SdlAudio> audio;
    AudioClipPtr beep = std::make_shared<AudioClip>(SynthesizeClip(game::clips::kBeep));
    // Known by name only, as clips are in the game: the samples come from the synthesiser.
    AudioClipPtr engineLoop = std::make_shared<AudioClip>(AudioClip{"engine_loop", 1.0f, 0, {}});

    void SetUp() override {
        // SDL picks its sound driver when audio opens, so this has to come before Open.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        audio = SdlAudio::Open(error);
        if (!audio) GTEST_SKIP() << "no dummy sound driver: " << error;
    }
    void TearDown() override {
        // The device is closed before the variable that chose its driver goes away.
        audio.reset();
        unsetenv("SDL_AUDIODRIVER");
    }
    static AudioPlayRequest Req(AudioHandle src, AudioClipPtr clip, bool loop = false,
                                bool oneShot = false) {
        AudioPlayRequest r;
        r.source = src;
        r.clip = std::move(clip);
        r.loop = loop;
        r.oneShot = oneShot;
        return r;
    }
};

TEST_F(SdlAudioTest, SourcesPlayStopAndReplaceTheirSound) {
    audio->Play(Req(1, beep));
    EXPECT_TRUE(audio->SourcePlaying(1));
    audio->Play(Req(1, beep));  // a new play replaces the old one
    EXPECT_EQ(audio->PlayingChannels(), 1);
    audio->Pause(1);
    // A paused source counts as not playing, though it keeps its sound for Resume.
    EXPECT_FALSE(audio->SourcePlaying(1));
    audio->Resume(1);
    EXPECT_TRUE(audio->SourcePlaying(1));
    audio->Stop(1);
    EXPECT_FALSE(audio->SourcePlaying(1));
    EXPECT_EQ(audio->PlayingChannels(), 0);
}

TEST_F(SdlAudioTest, OneShotsPlayOverTheSourceAndStopWithIt) {
    audio->Play(Req(2, engineLoop, true));
    audio->Play(Req(2, beep, false, true));
    audio->Play(Req(2, beep, false, true));
    // The loop and two one-shots: a one-shot neither replaces the loop nor an earlier one-shot.
    EXPECT_EQ(audio->PlayingChannels(), 3);
    EXPECT_TRUE(audio->SourcePlaying(2));
    audio->Stop(2);
    EXPECT_EQ(audio->PlayingChannels(), 0);
}

TEST_F(SdlAudioTest, ALoopTakesPitchWhilePlayingAndStopsWhenToldItEnded) {
    audio->Play(Req(3, engineLoop, true));
    audio->SetPitch(3, 2.0f);
    audio->SetVolume(3, 0.5f);
    audio->SetMasterVolume(0);
    // Real time has to pass for the mixer to run with the new pitch. Silence from a master volume
    // of 0 does not end the loop.
    SDL_Delay(50);
    EXPECT_TRUE(audio->SourcePlaying(3));
    audio->Ended(3);
    EXPECT_FALSE(audio->SourcePlaying(3));
    audio->Play(Req(4, engineLoop, true));
    audio->StopAll();
    EXPECT_EQ(audio->PlayingChannels(), 0);
}

TEST_F(SdlAudioTest, AClipWithoutSoundIsIgnored) {
    // This clip has no samples and a name the synthesiser does not know, so it takes no channel;
    // nor does a null clip.
    audio->Play(Req(5, std::make_shared<AudioClip>(AudioClip{"unknown", 1.0f, 0, {}})));
    audio->Play(Req(6, nullptr));
    EXPECT_EQ(audio->PlayingChannels(), 0);
}

}  // namespace
}  // namespace engine
