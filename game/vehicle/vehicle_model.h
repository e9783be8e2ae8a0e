#pragma once

#include <memory>

#include "engine/render/mesh_renderer.h"

namespace game {

struct VehicleEntry;

// The drawn shapes of a vehicle: the body with everything fixed to it (glass, bumpers, lights,
// mirrors, racks, bed, spare wheel) in one painted mesh, and one wheel (tyre and rim) the four
// wheels share. Made once per catalogue entry and shared by every model of it.
struct VehicleMeshes {
    std::shared_ptr<const engine::ModelMesh> body;
    std::shared_ptr<const engine::ModelMesh> wheel;
};

// The meshes of the entry's vehicle, in its own space (z forward, y up, the ground at y = 0,
// the wheel centred on its axle along x): shared by every model of the same look while one
// holds them, made again once none does.
VehicleMeshes VehicleModelMeshes(const VehicleEntry& entry);

// The same, made afresh (no sharing): for tests and tools.
VehicleMeshes BuildVehicleMeshes(const VehicleEntry& entry);

}  // namespace game
