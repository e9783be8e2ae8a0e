#pragma once

#include <memory>

#include "engine/render/mesh_renderer.h"

namespace game {

struct VehicleEntry;

// The parts of a vehicle's mesh: the body with everything fixed to it (glass, bumpers, lights,
// mirrors, racks, bed, spare wheel), and one wheel (tyre and rim) centred on its axle that the
// four wheels draw. One mesh, so that the body and its wheels go out in one draw call.
inline constexpr int kBodyPart = 0;
inline constexpr int kWheelPart = 1;

// A vehicle's painted mesh, made once per catalogue entry and shared by every model of it.
struct VehicleMeshes {
    std::shared_ptr<const engine::ModelMesh> mesh;
};

// The mesh of the entry's vehicle, in its own space (z forward, y up, the ground at y = 0; the
// wheel part at the origin, its axle along x).
const VehicleMeshes& VehicleModelMeshes(const VehicleEntry& entry);

// The same, made afresh (no sharing): for tests and tools.
VehicleMeshes BuildVehicleMeshes(const VehicleEntry& entry);

}  // namespace game
