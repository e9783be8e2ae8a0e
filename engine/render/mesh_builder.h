#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct MeshVertex {
    Vec3 position{0, 0, 0};
    Vec3 normal{0, 1, 0};
    Vec2 uv{0, 0};
};

// How one vertex of a painted model looks: a factor on the shape's colour, its own gloss (0
// matte to 1 polished; below 0 the shape's) and how much it lights itself (0 not at all; 1 shows
// its colour at full strength in the dark: lamps). A mesh may hold several parts drawn apart
// (MeshRenderer::part): the vertex's part.
struct VertexPaint {
    Vec3 color{1, 1, 1};
    float gloss = -1;
    float glow = 0;
    float part = 0;
};

// A triangle mesh. Triangles wind so that (b - a) × (c - a) points out of the shape.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<VertexPaint> paint;  // empty, or one per vertex
    // Empty, or one per vertex: how strongly the ground pattern's detail channels show there
    // (Pattern::Ground), so that the ground's materials blend from vertex to vertex.
    std::vector<Vec4> detail;

    std::size_t TriangleCount() const { return indices.size() / 3; }
};

// The unit shapes the renderer draws, centred on the origin in a 1 × 1 × 1 box, built along +Y.
namespace meshes {
MeshData Box();
MeshData Plane();  // facing +Y at y = 0
MeshData Cylinder(int segments = 28);
MeshData Cone(int segments = 20);
MeshData Sphere(int rings = 12, int segments = 20);
// A capsule whose length is `aspect` times its diameter (aspect >= 1), squeezed into the unit
// box so that the object's scale gives round ends.
MeshData Capsule(float aspect, int rings = 6, int segments = 20);
MeshData Wedge();
// A torus whose tube is `thickness` of the outer diameter (0 to 0.5).
MeshData Torus(float thickness, int rings = 24, int sides = 10);
// The convex hull of the points, flat-shaded; empty for fewer than four points not in a plane.
MeshData ConvexHull(const std::vector<Vec3>& points);
}  // namespace meshes

}  // namespace engine
