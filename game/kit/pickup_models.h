#pragma once

#include <memory>

#include "engine/render/mesh_renderer.h"

// The pickups of a level as drawn: a coin and a star, two parts of one mesh, so that every
// pickup of a level goes out in one draw call.
namespace game::kit {

inline constexpr int kCoinPart = 0;
inline constexpr int kStarPart = 1;

// The shared mesh, made once: the coin a gold disc 0.9 m across with a raised rim, a milled
// edge and a raised middle, facing along z; the star five-pointed, 1.1 m from tip to tip,
// faceted to a ridge front and back, facing along z. Both centred on the origin.
std::shared_ptr<const engine::ModelMesh> PickupMesh();

// Draws the part on the object's renderer (added when it has none).
engine::MeshRenderer& DrawPickup(engine::Object& object, int part);

}  // namespace game::kit
