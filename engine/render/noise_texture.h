#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// The renderer's noise texture: 256 × 256 RGBA, seamless when repeated. Red and green are two
// smooth value noises with a lattice cell every 4 texels; blue is layered noise (four octaves,
// for clouds); alpha is a different random value at every texel.
inline constexpr int kNoiseSize = 256;
std::vector<std::uint8_t> MakeNoiseTexture();

}  // namespace engine
