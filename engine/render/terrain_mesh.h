#pragma once

#include <vector>

#include "engine/core/height_grid.h"
#include "engine/render/mesh_builder.h"

namespace engine {

// The ground of a height grid as one mesh in world units: a vertex per node with its smooth
// normal, two triangles per cell split as the grid splits them, so the drawn ground is the
// ground the physics meets.
MeshData TerrainMesh(const HeightGrid& grid);

// Appends the part of the ground inside a convex outline (x and z, either winding), raised by
// `lift` metres: a surface laid on the ground (a track, a pad) that follows its triangles
// exactly, cut along the outline. Nothing is added where the outline lies off the grid.
void AddDrapedPatch(const HeightGrid& grid, const std::vector<Vec2>& outline, float lift,
                    MeshData& out);

}  // namespace engine
