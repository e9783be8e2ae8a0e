#include "engine/render/ground_detail.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

constexpr int kSize = kGroundDetailSize;
constexpr float kTau = 6.2831853f;

// A small generator of its own, so that the texture is the same on every machine.
class Random {
  public:
    explicit Random(std::uint32_t seed) : state_(seed * 2654435761u + 1) {}
    float Next() {  // 0 to 1
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ & 0xffffff) / static_cast<float>(0xffffff);
    }
    float Between(float a, float b) { return a + (b - a) * Next(); }

  private:
    std::uint32_t state_;
};

using Channel = std::vector<float>;

float& At(Channel& c, int x, int y) {
    x = ((x % kSize) + kSize) % kSize;
    y = ((y % kSize) + kSize) % kSize;
    return c[static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(x)];
}

// Smooth value noise with a lattice cell every `cell` texels, tiling the texture.
float Value(float x, float y, int cell, std::uint32_t seed) {
    const int period = kSize / cell;
    const auto lattice = [&](int i, int j) {
        i = ((i % period) + period) % period;
        j = ((j % period) + period) % period;
        std::uint32_t h = static_cast<std::uint32_t>(i) * 374761393u +
                          static_cast<std::uint32_t>(j) * 668265263u + seed * 2246822519u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.0f;
    };
    const float fx = x / static_cast<float>(cell), fy = y / static_cast<float>(cell);
    const int i = static_cast<int>(std::floor(fx)), j = static_cast<int>(std::floor(fy));
    float tx = fx - static_cast<float>(i), ty = fy - static_cast<float>(j);
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const float a = lattice(i, j), b = lattice(i + 1, j);
    const float c = lattice(i, j + 1), d = lattice(i + 1, j + 1);
    return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
}

// Blades seen from above: short strokes in every direction, brighter to their tips.
Channel Blades() {
    Channel c(kSize * kSize, 0.32f);
    Random rnd(11);
    for (float& v : c)
        v += rnd.Between(-0.05f, 0.05f);
    for (int n = 0; n < 9000; ++n) {
        const float x = rnd.Between(0, kSize), y = rnd.Between(0, kSize);
        const float angle = rnd.Between(0, kTau), length = rnd.Between(3, 8);
        const float tip = rnd.Between(0.7f, 1.0f);
        const int steps = static_cast<int>(length * 2);
        for (int s = 0; s <= steps; ++s) {
            const float t = static_cast<float>(s) / static_cast<float>(steps);
            float& px = At(c, static_cast<int>(x + std::cos(angle) * length * t),
                           static_cast<int>(y + std::sin(angle) * length * t));
            px = std::max(px, 0.45f + (tip - 0.45f) * t);
        }
    }
    return c;
}

// Pebbles lit from one side, each a little disc in a tone of its own, over dark grit.
Channel Pebbles() {
    Channel c(kSize * kSize, 0.28f);
    Random rnd(23);
    for (float& v : c)
        v += rnd.Between(-0.06f, 0.06f);
    for (int n = 0; n < 1900; ++n) {
        const float cx = rnd.Between(0, kSize), cy = rnd.Between(0, kSize);
        const float r = rnd.Between(1.5f, 4.5f), tone = rnd.Between(0.5f, 0.85f);
        const int reach = static_cast<int>(std::ceil(r));
        for (int dy = -reach; dy <= reach; ++dy) {
            for (int dx = -reach; dx <= reach; ++dx) {
                const float d = std::hypot(static_cast<float>(dx), static_cast<float>(dy)) / r;
                if (d > 1) continue;
                const float lit =
                    (-0.6f * static_cast<float>(dx) - 0.6f * static_cast<float>(dy)) / r;
                At(c, static_cast<int>(cx) + dx, static_cast<int>(cy) + dy) =
                    tone * (0.8f + 0.3f * lit) * (1 - 0.25f * d * d);
            }
        }
    }
    return c;
}

// Ripples the wind draws, bent by a slow noise, over clods.
Channel Ripples() {
    Channel c(kSize * kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            // Ripples in some places only, bent about: straight lines all over would tile.
            const float bend = Value(fx, fy, 64, 31) * 40 + Value(fx, fy, 16, 32) * 6;
            const float where = std::clamp(Value(fx, fy, 32, 35) * 2 - 0.6f, 0.0f, 1.0f);
            const float ripple = std::sin((fy + bend) * kTau / 16) * where;
            const float clods = Value(fx, fy, 8, 33) - 0.5f + (Value(fx, fy, 4, 34) - 0.5f) * 0.6f;
            At(c, x, y) = 0.5f + 0.14f * ripple + 0.55f * clods;
        }
    }
    return c;
}

// Grain: a value a texel, softened by its neighbours.
Channel Grain() {
    Channel raw(kSize * kSize);
    Random rnd(47);
    for (float& v : raw)
        v = rnd.Next();
    Channel c(kSize * kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float around =
                (At(raw, x - 1, y) + At(raw, x + 1, y) + At(raw, x, y - 1) + At(raw, x, y + 1)) *
                0.25f;
            At(c, x, y) = At(raw, x, y) * 0.6f + around * 0.4f;
        }
    }
    return c;
}

// Moved so that its mean is 0.5: from afar the detail leaves the colour as it is.
void Centre(Channel& c) {
    double sum = 0;
    for (float v : c)
        sum += v;
    const auto shift = static_cast<float>(0.5 - sum / static_cast<double>(c.size()));
    for (float& v : c)
        v = std::clamp(v + shift, 0.0f, 1.0f);
}

}  // namespace

std::vector<std::uint8_t> MakeGroundDetailTexture() {
    std::array<Channel, 4> channels{Blades(), Pebbles(), Ripples(), Grain()};
    std::vector<std::uint8_t> px(static_cast<std::size_t>(kSize) * kSize * 4);
    for (std::size_t k = 0; k < channels.size(); ++k) {
        Centre(channels[k]);
        for (std::size_t i = 0; i < channels[k].size(); ++i)
            px[i * 4 + k] = static_cast<std::uint8_t>(std::lround(channels[k][i] * 255));
    }
    return px;
}

}  // namespace engine
