#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

inline constexpr int kSynthSampleRate = 44100;

// The means to make sounds in code: a mono sample buffer at kSynthSampleRate, noise, two
// filters, a few wave shapes and a struck note. A game writes its clips' recipes with these.
namespace synth {

inline constexpr float kPi = 3.14159265f;
inline constexpr float kTau = 2 * kPi;
inline constexpr float kRate = static_cast<float>(kSynthSampleRate);

// A sample buffer with the few tools the sounds are made of.
struct Buf {
    std::vector<float> s;
    explicit Buf(float seconds) : s(static_cast<std::size_t>(seconds * kRate + 0.5f), 0.0f) {}
    std::size_t N() const { return s.size(); }
    static float T(std::size_t i) { return static_cast<float>(i) / kRate; }
    // Adds into the buffer, wrapping around the end (for seamless loops) when asked.
    void Add(std::size_t i, float v, bool wrap = false) {
        if (i < s.size()) {
            s[i] += v;
        } else if (wrap && !s.empty()) {
            s[i % s.size()] += v;
        }
    }
    void Normalize(float peak) {
        float m = 0;
        for (float v : s)
            m = std::max(m, std::abs(v));
        if (m <= 0) return;
        for (float& v : s)
            v *= peak / m;
    }
    // Short fades at both ends so that nothing clicks.
    void Fade(float inSeconds, float outSeconds) {
        const auto in = static_cast<std::size_t>(inSeconds * kRate);
        const auto out = static_cast<std::size_t>(outSeconds * kRate);
        for (std::size_t i = 0; i < in && i < N(); ++i)
            s[i] *= static_cast<float>(i) / static_cast<float>(in);
        for (std::size_t i = 0; i < out && i < N(); ++i)
            s[N() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
    }
};

// Deterministic white noise.
struct Noise {
    std::uint32_t state;
    explicit Noise(std::uint32_t seed) : state(seed) {}
    float operator()() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }
};

// One-pole low-pass filter with a cutoff in hertz.
struct LowPass {
    float y = 0;
    float operator()(float x, float cutoff) {
        const float a = 1.0f - std::exp(-kTau * cutoff / kRate);
        y += a * (x - y);
        return y;
    }
};

// A two-pole band-pass (state-variable filter).
struct BandPass {
    float low = 0;
    float band = 0;
    float operator()(float x, float centre, float q) {
        const float f = 2 * std::sin(kPi * std::min(centre, kRate / 6) / kRate);
        low += f * band;
        const float high = x - low - band / q;
        band += f * high;
        return band;
    }
};

inline float Note(int midi) {
    return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

inline float Saw(float phase, int harmonics) {  // phase in cycles
    float v = 0;
    for (int k = 1; k <= harmonics; ++k)
        v += std::sin(kTau * phase * static_cast<float>(k)) / static_cast<float>(k);
    return v * 0.6f;
}

inline float Square(float phase, int harmonics) {
    float v = 0;
    for (int k = 1; k <= harmonics; k += 2)
        v += std::sin(kTau * phase * static_cast<float>(k)) / static_cast<float>(k);
    return v * 0.8f;
}

inline float Tri(float phase) {
    const float p = phase - std::floor(phase);
    return 4 * std::abs(p - 0.5f) - 1;
}

// A plucked or struck note added at `start` seconds: tone(phase) under an attack-decay shape.
inline void AddNote(Buf& b, float start, float length, float freq, float amp, float attack,
                    float decay, const std::function<float(float, float)>& tone,
                    bool wrap = false) {
    const auto i0 = static_cast<std::size_t>(start * kRate);
    const auto n = static_cast<std::size_t>(length * kRate);
    const float release = std::min(0.03f, length * 0.3f);
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        float env = t < attack ? t / attack : std::exp(-(t - attack) * decay);
        if (t > length - release) env *= (length - t) / release;
        b.Add(i0 + i, amp * env * tone(freq * t, t), wrap);
    }
}

}  // namespace synth
}  // namespace engine
