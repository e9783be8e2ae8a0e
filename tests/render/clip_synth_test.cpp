/*
 * Checks the synthesised clips from their samples up to the library that serves them by name. Each
 * clip is made from its name and measured for length, loudness and, for loops, a smooth join.
 * Repeated synthesis must give identical samples, and the library's entries must agree with the
 * synthesiser's lengths. The tests rely on the game's clip set having been handed over before the
 * first of them runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "content/art/game_art.h"
#include "engine/audio/audio_clip_library.h"
#include "engine/core/engine.h"
#include "engine/platform/clip_synth.h"

namespace engine {
namespace {

TEST(ClipSynth, EveryClipHasSoundOfItsLengthWithinRange) {
    ASSERT_EQ(SynthClipNames().size(), 17u);
    for (std::string_view name : SynthClipNames()) {
        const AudioClip c = SynthesizeClip(name);
        ASSERT_EQ(c.sampleRate, kSynthSampleRate) << name;
        EXPECT_NEAR(c.duration, SynthClipDuration(name), 1e-3f) << name;
        float peak = 0;
        double energy = 0;
        for (float s : c.samples) {
            // Checked before the peak, because std::max keeps the old peak when the sample is NaN
            // and would hide it.
            ASSERT_TRUE(std::isfinite(s)) << name;
            peak = std::max(peak, std::abs(s));
            energy += static_cast<double>(s) * s;
        }
        EXPECT_LE(peak, 1.0f) << name;
        EXPECT_GT(peak, 0.3f) << name;
        // The mean square catches what the peak misses: a lone spike of 0.5 in 10,000 silent
        // samples gives 0.25 / 10,000 = 0.000025 and fails.
        EXPECT_GT(energy / static_cast<double>(c.samples.size()), 1e-4)
            << name << " is nearly silent";
    }
    EXPECT_TRUE(SynthesizeClip("no such clip").samples.empty());
    EXPECT_EQ(SynthClipDuration("no such clip"), 0);
    // The game's clips are handed over once; a later set changes nothing.
    SetSynthClips({{"other", 1, [] { return synth::Buf(1); }}}, {{"Other", "other"}});
    EXPECT_EQ(SynthClipNames().size(), 17u);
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
