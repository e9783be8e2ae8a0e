/*
 * Builds triangle meshes from a height grid, either the whole grid with one shared vertex per node
 * or the piece of it under a convex outline. Both split a cell along the same diagonal, from (i +
 * 1, j) to (i, j + 1), so a draped patch runs parallel to the ground at its lift. For the patch,
 * each triangle of the cells under the outline's bounding box is clipped against one outline edge
 * after another, and what is left is fanned into triangles. Plane coordinates are Vec2 whose y
 * holds the world's z.
 */
#include "engine/render/terrain_mesh.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

struct Corner {
    Vec3 position;
    Vec3 normal;
};

Corner NodeCorner(const HeightGrid& g, int i, int j) {
    const Vec2 xz = g.origin + Vec2(static_cast<float>(i), static_cast<float>(j)) * g.spacing;
    return {{xz.x, g.Node(i, j), xz.y}, g.NodeNormal(i, j)};
}

float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// The polygon cut by the half-plane left of a -> b (times `side`): Sutherland and Hodgman, the
// heights and normals carried along the cut edges.
std::vector<Corner> Cut(const std::vector<Corner>& poly, Vec2 a, Vec2 b, float side) {
    std::vector<Corner> out;
    const auto inside = [&](const Corner& c) {
        return side * Cross(b - a, Vec2(c.position.x, c.position.z) - a);
    };
    for (std::size_t k = 0; k < poly.size(); ++k) {
        const Corner& p = poly[k];
        const Corner& q = poly[(k + 1) % poly.size()];
        const float dp = inside(p), dq = inside(q);
        // A corner exactly on the line counts as inside, so triangles that only touch an edge are
        // kept whole.
        if (dp >= 0) out.push_back(p);
        if ((dp >= 0) != (dq >= 0)) {
            // The signs differ here, so the divisor is never zero: dp = 3 and dq = -1 put the cut
            // at t = 0.75 on the way from p to q.
            const float t = dp / (dp - dq);
            out.push_back({glm::mix(p.position, q.position, t), glm::mix(p.normal, q.normal, t)});
        }
    }
    return out;
}

// A fan from the first corner covers the polygon because a triangle cut by half-planes stays
// convex; five corners give three triangles. Mixed normals come out shorter than one, hence the
// normalising.
void Emit(const std::vector<Corner>& poly, float lift, MeshData& out) {
    if (poly.size() < 3) return;
    const auto base = static_cast<std::uint32_t>(out.vertices.size());
    for (const Corner& c : poly) {
        MeshVertex v;
        v.position = c.position + Vec3(0, lift, 0);
        v.normal = glm::normalize(c.normal);
        out.vertices.push_back(v);
    }
    for (std::uint32_t k = 1; k + 1 < poly.size(); ++k) {
        out.indices.insert(out.indices.end(), {base, base + k, base + k + 1});
    }
}

}  // namespace

MeshData TerrainMesh(const HeightGrid& g) {
    MeshData mesh;
    if (!g.Valid()) return mesh;
    mesh.vertices.reserve(g.heights.size());
    for (int j = 0; j < g.rows; ++j) {
        for (int i = 0; i < g.columns; ++i) {
            const Corner c = NodeCorner(g, i, j);
            mesh.vertices.push_back({c.position, c.normal, {0, 0}});
        }
    }
    // Must match the push order above, row after row: with 5 columns, node (2, 3) is vertex 17.
    const auto at = [&](int i, int j) { return static_cast<std::uint32_t>(j * g.columns + i); };
    mesh.indices.reserve(static_cast<std::size_t>(g.columns - 1) * (g.rows - 1) * 6);
    for (int j = 0; j + 1 < g.rows; ++j) {
        for (int i = 0; i + 1 < g.columns; ++i) {
            // Both halves face up: (b - a) x (c - a) points to +y.
            mesh.indices.insert(mesh.indices.end(), {at(i, j), at(i, j + 1), at(i + 1, j)});
            mesh.indices.insert(mesh.indices.end(), {at(i + 1, j), at(i, j + 1), at(i + 1, j + 1)});
        }
    }
    return mesh;
}

void AddDrapedPatch(const HeightGrid& g, const std::vector<Vec2>& outline, float lift,
                    MeshData& out) {
    if (!g.Valid() || outline.size() < 3) return;
    float area = 0;
    Vec2 lo(1e30f), hi(-1e30f);
    for (std::size_t k = 0; k < outline.size(); ++k) {
        area += Cross(outline[k], outline[(k + 1) % outline.size()]);
        lo = glm::min(lo, outline[k]);
        hi = glm::max(hi, outline[k]);
    }
    if (std::abs(area) < 1e-8f) return;
    // The sign of the summed cross products is the winding; multiplying by it makes "inside"
    // positive for either direction.
    const float side = area > 0 ? 1.0f : -1.0f;
    const auto index = [&](float v, float origin, int count) {
        // A cell needs the node after it, so the last valid cell is count - 2. Outlines beyond the
        // grid land in border cells, where the cutting leaves nothing.
        return std::clamp(static_cast<int>(std::floor((v - origin) / g.spacing)), 0, count - 2);
    };
    const int i0 = index(lo.x, g.origin.x, g.columns), i1 = index(hi.x, g.origin.x, g.columns);
    const int j0 = index(lo.y, g.origin.y, g.rows), j1 = index(hi.y, g.origin.y, g.rows);
    const auto inside = [&](const Corner& c) {
        const Vec2 p(c.position.x, c.position.z);
        for (std::size_t k = 0; k < outline.size(); ++k) {
            const Vec2 a = outline[k], b = outline[(k + 1) % outline.size()];
            if (side * Cross(b - a, p - a) < 0) return false;
        }
        return true;
    };
    for (int j = j0; j <= j1; ++j) {
        for (int i = i0; i <= i1; ++i) {
            const Corner c00 = NodeCorner(g, i, j), c10 = NodeCorner(g, i + 1, j);
            const Corner c01 = NodeCorner(g, i, j + 1), c11 = NodeCorner(g, i + 1, j + 1);
            for (std::vector<Corner> tri :
                 {std::vector<Corner>{c00, c01, c10}, std::vector<Corner>{c10, c01, c11}}) {
                // With a convex outline, three corners inside mean the whole triangle is inside,
                // so it keeps its exact corners and skips the cutting.
                if (!std::all_of(tri.begin(), tri.end(), inside)) {
                    for (std::size_t k = 0; k < outline.size() && tri.size() >= 3; ++k)
                        tri = Cut(tri, outline[k], outline[(k + 1) % outline.size()], side);
                }
                Emit(tri, lift, out);
            }
        }
    }
}

}  // namespace engine
