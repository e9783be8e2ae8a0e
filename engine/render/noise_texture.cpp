/*
 * Fills a four-channel image with repeatable noise that tiles. Hash gives a fixed pseudo-random
 * number for a lattice point, Value blends the four around a texel, and MakeNoiseTexture stores
 * different mixtures of them in the channels through Byte.
 */
#include "engine/render/noise_texture.h"

#include <cmath>

namespace engine {
namespace {

float Hash(int x, int y, int period, std::uint32_t seed) {
    // The second remainder handles negative input: with a period of 16, -1 becomes 15. Wrapping
    // here makes the far edge use the same lattice values as the near one.
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // Keeps 24 bits, which a float holds exactly; the result runs from 0 to 1, both included.
    return static_cast<float>(h & 0xffffff) / static_cast<float>(0xffffff);
}

// Smooth value noise at a texel, with a lattice cell every `cell` texels, tiling the texture.
float Value(int px, int py, int cell, std::uint32_t seed) {
    // `cell` must divide kNoiseSize evenly, or the lattice would not close at the texture's edge.
    const int period = kNoiseSize / cell;
    const float fx = static_cast<float>(px) / static_cast<float>(cell);
    const float fy = static_cast<float>(py) / static_cast<float>(cell);
    const int x0 = static_cast<int>(std::floor(fx));
    const int y0 = static_cast<int>(std::floor(fy));
    float tx = fx - static_cast<float>(x0);
    float ty = fy - static_cast<float>(y0);
    // Eases the blend so that its slope is zero at lattice points and no creases show there. With
    // cell 4, px = 5 gives x0 = 1 and tx = 0.25, which becomes 0.0625 * 2.5 = 0.15625.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const float a = Hash(x0, y0, period, seed), b = Hash(x0 + 1, y0, period, seed);
    const float c = Hash(x0, y0 + 1, period, seed), d = Hash(x0 + 1, y0 + 1, period, seed);
    return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
}

std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f));
}

}  // namespace

std::vector<std::uint8_t> MakeNoiseTexture() {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(kNoiseSize) * kNoiseSize * 4);
    for (int y = 0; y < kNoiseSize; ++y) {
        for (int x = 0; x < kNoiseSize; ++x) {
            const std::size_t i =
                (static_cast<std::size_t>(y) * kNoiseSize + static_cast<std::size_t>(x)) * 4;
            px[i] = Byte(Value(x, y, 4, 1));
            px[i + 1] = Byte(Value(x, y, 4, 2));
            // The weights add up to 1, so the sum stays within 0 to 1. Separate seeds keep the
            // layers from repeating one another's pattern.
            const float f = Value(x, y, 32, 3) * 0.5f + Value(x, y, 16, 4) * 0.25f +
                            Value(x, y, 8, 5) * 0.15f + Value(x, y, 4, 6) * 0.1f;
            px[i + 2] = Byte(f);
            // One value per texel without blending, so neighbours are unrelated.
            px[i + 3] = Byte(Hash(x, y, kNoiseSize, 7));
        }
    }
    return px;
}

}  // namespace engine
