#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// The ground pattern's detail: 256 × 256 RGBA made in code, seamless when repeated, each
// channel about 0.5 on average so that from afar (its smaller levels) it changes nothing.
//   red    blades of grass, bright tips over dark gaps
//   green  pebbles, lit from one side, in dark grit
//   blue   wind ripples and clods (sand, dirt, mud, drifts)
//   alpha  a fine grain
// The ground pattern multiplies its colour by 1 + 2 (detail - 0.5) · weights.
inline constexpr int kGroundDetailSize = 256;
std::vector<std::uint8_t> MakeGroundDetailTexture();

}  // namespace engine
