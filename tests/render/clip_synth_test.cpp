#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/art/game_art.h"
#include "engine/audio/audio_clip_library.h"
#include "engine/core/engine.h"
#include "engine/platform/clip_synth.h"

namespace engine {
namespace {

TEST(ClipSynth, EveryClipHasSoundOfItsLengthWithinRange) {
    ASSERT_EQ(SynthClipNames().size(), 18u);
    for (std::string_view name : SynthClipNames()) {
        const AudioClip c = SynthesizeClip(name);
        ASSERT_EQ(c.sampleRate, kSynthSampleRate) << name;
        EXPECT_NEAR(c.duration, SynthClipDuration(name), 1e-3f) << name;
        float peak = 0;
        double energy = 0;
        for (float s : c.samples) {
            ASSERT_TRUE(std::isfinite(s)) << name;
            peak = std::max(peak, std::abs(s));
            energy += static_cast<double>(s) * s;
        }
        EXPECT_LE(peak, 1.0f) << name;
        EXPECT_GT(peak, 0.3f) << name;
        EXPECT_GT(energy / static_cast<double>(c.samples.size()), 1e-4)
            << name << " is nearly silent";
    }
    EXPECT_TRUE(SynthesizeClip("no such clip").samples.empty());
    EXPECT_EQ(SynthClipDuration("no such clip"), 0);
    // The game's clips are handed over once; a later set changes nothing.
    SetSynthClips({{"other", 1, [] { return synth::Buf(1); }}}, {{"Other", "other"}});
    EXPECT_EQ(SynthClipNames().size(), 18u);
    EXPECT_EQ(SynthClipDuration("other"), 0);
}

TEST(ClipSynth, LoopsJoinWithoutAClick) {
    // These must be known names: an unknown one gives an empty clip, which has no front or back
    // sample to compare.
    for (std::string_view name :
         {game::clips::kEngineLoop, game::clips::kMenuMusic, game::clips::kSensorTone}) {
        const AudioClip c = SynthesizeClip(name);
        // The jump from the last sample to the first is no bigger than steps inside the clip.
        float step = 0;
        for (std::size_t i = 1; i < c.samples.size(); ++i)
            step = std::max(step, std::abs(c.samples[i] - c.samples[i - 1]));
        EXPECT_LE(std::abs(c.samples.front() - c.samples.back()), step) << name;
    }
}

// A ride's slider dragged down plays the stop sound every frame the value drops: sixty copies a
// second must not build up into a loud buzz nor rasp. Roughness is the energy of the
// sample-to-sample steps over the energy of the samples: a low tone has little, clicks and noise
// a lot.
TEST(ClipSynth, TheRideStopRepeatedEveryFrameStaysSoftAndSmooth) {
    struct Heard {
        float peak, repeatedPeak;
        double roughness;
    };
    const auto hear = [](std::string_view name) {
        const AudioClip c = SynthesizeClip(name);
        std::vector<float> mix(static_cast<std::size_t>(c.sampleRate / 2), 0.0f);
        const auto frame = static_cast<std::size_t>(c.sampleRate / 60);
        for (std::size_t at = 0; at < mix.size(); at += frame) {
            for (std::size_t i = 0; i < c.samples.size() && at + i < mix.size(); ++i)
                mix[at + i] += c.samples[i];
        }
        Heard h{0, 0, 0};
        for (float s : c.samples)
            h.peak = std::max(h.peak, std::abs(s));
        double steps = 0, energy = 0;
        for (std::size_t i = 0; i < mix.size(); ++i) {
            h.repeatedPeak = std::max(h.repeatedPeak, std::abs(mix[i]));
            if (i > 0) steps += (mix[i] - mix[i - 1]) * (mix[i] - mix[i - 1]);
            energy += mix[i] * mix[i];
        }
        h.roughness = steps / energy;
        return h;
    };
    EXPECT_LE(SynthClipDuration(game::clips::kRideStop), 0.1f) << "short";
    const Heard stop = hear(game::clips::kRideStop);
    EXPECT_LE(stop.peak, 0.5f) << "soft";
    EXPECT_LE(stop.repeatedPeak, 1.2f * stop.peak) << "sixty a second do not pile up";
    EXPECT_LT(stop.roughness, 0.01);
    // The pressure button's sound, which the ride played before, piles up and rasps.
    const Heard button = hear(game::clips::kButtonOut);
    EXPECT_GT(button.repeatedPeak, 1.4f * button.peak);
    EXPECT_GT(button.roughness, 0.01);
}

TEST(ClipSynth, SameNameSameSamples) {
    EXPECT_EQ(SynthesizeClip(game::clips::kCoin).samples,
              SynthesizeClip(game::clips::kCoin).samples);
    const AudioClip* made = SynthesizedSamples(game::clips::kCoin);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->samples, SynthesizeClip(game::clips::kCoin).samples);
    EXPECT_EQ(SynthesizedSamples("no such clip"), nullptr);
}

TEST(ClipSynth, RegistersEveryNameWithItsLengthAndTheAliasesWhenAsked) {
    auto engine = std::make_unique<Engine>();
    RegisterSynthClips();
    AudioClipLibrary& lib = AudioClipLibrary::Get();
    for (std::string_view name : SynthClipNames()) {
        const AudioClipPtr c = lib.Find(name);
        ASSERT_NE(c, nullptr) << name;
        EXPECT_FLOAT_EQ(c->duration, SynthClipDuration(name));
    }
    EXPECT_FALSE(lib.Has("ButtonClick"));  // headless runs keep the game's own clips
    RegisterSynthClips(true);
    // An alias has no length of its own to ask for here, so its library entry is held against the
    // clip it stands for.
    for (const auto& [alias, name] : SynthClipAliases()) {
        ASSERT_NE(lib.Find(alias), nullptr) << alias;
        EXPECT_FLOAT_EQ(lib.Find(alias)->duration, SynthClipDuration(name)) << alias;
        EXPECT_NE(SynthesizedSamples(alias), nullptr) << alias;
    }
    EXPECT_EQ(SynthesizedSamples("ButtonClick")->samples,
              SynthesizeClip(game::clips::kClick).samples);
}

}  // namespace
}  // namespace engine
