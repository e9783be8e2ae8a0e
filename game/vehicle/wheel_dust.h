#pragma once

#include "content/ground_material.h"
#include "engine/ui/color.h"

namespace engine {
class ParticleSystem;
}

namespace game {

// Puffs a second one wheel throws up from a material at a ground speed (m/s) and slide (0
// gripping to 1 sliding): dry ground and snow (a spray) more the faster and the more the tyre
// slides; wet mud, grass and tarmac none.
float DustRate(GroundMaterial m, float speed, float slip);
// What a puff from a material looks like when it leaves the wheel (clear: the ground throws
// none).
engine::Color DustColour(GroundMaterial m);

// The puffs of a level at most: each is a soft quad for the rasteriser, drawn with the other
// particles in one go.
inline constexpr int kDustPuffs = 64;

// Sets up the level's particle system for dust: soft puffs that swell, rise a little and fade,
// thrown only when asked (no stream of its own).
void SetUpDust(engine::ParticleSystem& dust);

}  // namespace game
