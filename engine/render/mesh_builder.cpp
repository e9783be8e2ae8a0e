/*
 * Builds indexed triangle meshes for the unit shapes and for convex hulls. Builders append to one
 * MeshData: Add stores a vertex and returns its index, and Tri then refers to vertices by index.
 * Flat faces go through Quad, which takes its normal from its winding. Curved shapes and the wedge
 * add triangles without regard to their direction and finish with OrientByNormals, which relies on
 * the outward normals given to the vertices. ConvexHull orients its faces itself, against a point
 * inside the hull. No state is kept between calls, and `paint` stays empty.
 */
#include "engine/render/mesh_builder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace engine::meshes {
namespace {

constexpr float kPi = 3.14159265f;

// Callers keep the index of the first vertex of a run and name the rest as i + 1, i + 2, which
// holds only while nothing else is added in between.
std::uint32_t Add(MeshData& m, Vec3 p, Vec3 n, Vec2 uv) {
    m.vertices.push_back({p, n, uv});
    return static_cast<std::uint32_t>(m.vertices.size() - 1);
}

void Tri(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    m.indices.insert(m.indices.end(), {a, b, c});
}

// A flat quad a-b-c-d (counter-clockwise seen from outside in a right-handed sense).
void Quad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    // Corners given in the wrong order turn the winding and the normal inward together, and
    // OrientByNormals, which compares the two, would not notice.
    const Vec3 n = glm::normalize(glm::cross(b - a, c - a));
    const auto i = Add(m, a, n, {0, 0});
    Add(m, b, n, {1, 0});
    Add(m, c, n, {1, 1});
    Add(m, d, n, {0, 1});
    Tri(m, i, i + 1, i + 2);
    Tri(m, i, i + 2, i + 3);
}

// Makes every triangle wind outward: flips those whose winding disagrees with their normals.
void OrientByNormals(MeshData& m) {
    // Written as t + 2 < size, because size - 2 would wrap round to a huge number for an empty
    // list.
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const Vec3 a = m.vertices[m.indices[t]].position;
        const Vec3 b = m.vertices[m.indices[t + 1]].position;
        const Vec3 c = m.vertices[m.indices[t + 2]].position;
        // On a curved surface the three corner normals differ, but their sum still leans outward.
        // A triangle without area gives a dot product of 0 and stays as it is.
        const Vec3 n = m.vertices[m.indices[t]].normal + m.vertices[m.indices[t + 1]].normal +
                       m.vertices[m.indices[t + 2]].normal;
        if (glm::dot(glm::cross(b - a, c - a), n) < 0)
            std::swap(m.indices[t + 1], m.indices[t + 2]);
    }
}

// A ring of `segments` + 1 vertices (the seam doubled for the texture) at height y.
void Ring(MeshData& m, int segments, float y, float radius, float normalY, float v) {
    // The last vertex lies where the first does but has u = 1 instead of 0; sharing one would run
    // the whole texture backwards across the last strip. `segments` divides, so it must be at
    // least 1.
    for (int s = 0; s <= segments; ++s) {
        const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        const Vec3 dir(std::cos(a), 0, std::sin(a));
        // A unit normal with a y part of 0.6 has a horizontal part of sqrt(1 - 0.36) = 0.8. The
        // max keeps a negative number from reaching the root.
        Vec3 n = dir * std::sqrt(std::max(0.0f, 1 - normalY * normalY)) + Vec3(0, normalY, 0);
        Add(m, dir * radius + Vec3(0, y, 0), glm::normalize(n),
            {static_cast<float>(s) / static_cast<float>(segments), v});
    }
}

// Both rings must have the same `segments`. Column s + 1 exists even for the last strip, thanks to
// the doubled seam, so no index wraps back to column 0.
void JoinRings(MeshData& m, std::uint32_t lower, std::uint32_t upper, int segments) {
    for (int s = 0; s < segments; ++s) {
        const auto a = lower + static_cast<std::uint32_t>(s);
        const auto b = upper + static_cast<std::uint32_t>(s);
        Tri(m, a, b, a + 1);
        Tri(m, a + 1, b, b + 1);
    }
}

void Cap(MeshData& m, int segments, float y, float radius, bool up) {
    const Vec3 n(0, up ? 1.0f : -1.0f, 0);
    // The rim gets vertices of its own even where a ring already has some at the same place: the
    // lid's normal is vertical and the side's is not, and sharing them would shade the edge as if
    // it were round.
    const auto centre = Add(m, {0, y, 0}, n, {0.5f, 0.5f});
    for (int s = 0; s <= segments; ++s) {
        const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        Add(m, {std::cos(a) * radius, y, std::sin(a) * radius}, n,
            {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    // The fan turns the same way for both lids and so faces down: (1, 0, 0) × (0, 0, 1) is (0, -1,
    // 0). OrientByNormals flips it for the upper lid.
    for (int s = 0; s < segments; ++s) {
        const auto a = centre + 1 + static_cast<std::uint32_t>(s);
        Tri(m, centre, a, a + 1);
    }
}

}  // namespace

// Each face has four vertices of its own, 24 in all, so the three faces that meet at a corner keep
// separate normals and the edges stay sharp.
MeshData Box() {
    MeshData m;
    const float h = 0.5f;
    // Each face counter-clockwise seen from outside.
    Quad(m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h});      // +Z
    Quad(m, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h});  // -Z
    Quad(m, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h});      // +X
    Quad(m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h});  // -X
    Quad(m, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h});      // +Y
    Quad(m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h});  // -Y
    return m;
}

MeshData Plane() {
    MeshData m;
    const float h = 0.5f;
    // Quad stores the corners in the order given, which lets the lines below address them as
    // vertices 0 to 3.
    Quad(m, {-h, 0, h}, {h, 0, h}, {h, 0, -h}, {-h, 0, -h});
    // Texture coordinates run with +X and +Z.
    m.vertices[0].uv = {0, 1};
    m.vertices[1].uv = {1, 1};
    m.vertices[2].uv = {1, 0};
    m.vertices[3].uv = {0, 0};
    return m;
}

// With 28 segments the two rings take 29 vertices each and the two lids 30 each, 118 in all, for
// 56 + 28 + 28 = 112 triangles.
MeshData Cylinder(int segments) {
    MeshData m;
    const auto lower = static_cast<std::uint32_t>(m.vertices.size());
    Ring(m, segments, -0.5f, 0.5f, 0, 0);
    const auto upper = static_cast<std::uint32_t>(m.vertices.size());
    Ring(m, segments, 0.5f, 0.5f, 0, 1);
    JoinRings(m, lower, upper, segments);
    Cap(m, segments, 0.5f, 0.5f, true);
    Cap(m, segments, -0.5f, 0.5f, false);
    OrientByNormals(m);
    return m;
}

MeshData Cone(int segments) {
    MeshData m;
    // The slope normal leans up by the cone's half-angle (radius 0.5 over height 1).
    const float ny = 0.5f / std::sqrt(1.25f);
    // The tip has no single normal, so each side carries its own copy of it, with the normal and
    // the u of the side's middle.
    for (int s = 0; s < segments; ++s) {
        const float a0 = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        const float a1 = 2 * kPi * static_cast<float>(s + 1) / static_cast<float>(segments);
        const float am = (a0 + a1) / 2;
        auto normal = [&](float a) {
            return glm::normalize(
                Vec3(std::cos(a) * (1 - ny * ny), ny, std::sin(a) * (1 - ny * ny)));
        };
        const auto i = Add(m, {std::cos(a0) * 0.5f, -0.5f, std::sin(a0) * 0.5f}, normal(a0),
                           {static_cast<float>(s) / static_cast<float>(segments), 0});
        Add(m, {std::cos(a1) * 0.5f, -0.5f, std::sin(a1) * 0.5f}, normal(a1),
            {static_cast<float>(s + 1) / static_cast<float>(segments), 0});
        Add(m, {0, 0.5f, 0}, normal(am),
            {(static_cast<float>(s) + 0.5f) / static_cast<float>(segments), 1});
        Tri(m, i, i + 1, i + 2);
    }
    Cap(m, segments, -0.5f, 0.5f, false);
    OrientByNormals(m);
    return m;
}

MeshData Sphere(int rings, int segments) {
    MeshData m;
    for (int r = 0; r <= rings; ++r) {
        const float phi = kPi * static_cast<float>(r) / static_cast<float>(rings);  // from the top
        const float y = std::cos(phi);
        const float radius = std::sin(phi);
        for (int s = 0; s <= segments; ++s) {
            const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            // On a sphere around the origin the unit direction serves as the normal and, halved,
            // as the position.
            const Vec3 n(std::cos(a) * radius, y, std::sin(a) * radius);
            Add(m, n * 0.5f, n,
                {static_cast<float>(s) / static_cast<float>(segments),
                 1 - static_cast<float>(r) / static_cast<float>(rings)});
        }
    }
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            const auto a = static_cast<std::uint32_t>(r) * row + static_cast<std::uint32_t>(s);
            const auto b = a + row;
            // A pole's row lies on a single point, so the first band leaves out the triangle with
            // two corners at the top pole and the last band the one with two at the bottom. 12
            // rings and 20 segments give 20 * (2 * 12 - 2) = 440 triangles; a single ring would
            // give none.
            if (r != 0) Tri(m, a, a + 1, b);
            if (r != rings - 1) Tri(m, a + 1, b + 1, b);
        }
    }
    OrientByNormals(m);
    return m;
}

MeshData Capsule(float aspect, int rings, int segments) {
    MeshData m;
    // Below 1 the straight part would have a negative length and the two round ends would overlap.
    aspect = std::max(aspect, 1.0f);
    // In units of the diameter: radius 0.5, total length `aspect`; squeezed into y -0.5..0.5.
    const float half = (aspect - 1) / 2;  // half the straight part
    const float squeeze = 1 / aspect;
    std::vector<std::uint32_t> starts;
    // The equator comes twice, at r = rings and r = rings + 1, raised and then lowered by `half`;
    // the band between the two rows is the straight wall. With aspect 2, `half` and `squeeze` are
    // both 0.5, so the top pole lands at (0.5 + 0.5) * 0.5 = 0.5 and the wall runs from y 0.25
    // down to -0.25.
    for (int r = 0; r <= 2 * rings + 1; ++r) {
        const bool top = r <= rings;
        const int k = top ? r : r - 1;
        const float phi = kPi * static_cast<float>(k) / static_cast<float>(2 * rings);
        const float y = std::cos(phi) * 0.5f + (top ? half : -half);
        const float radius = std::sin(phi) * 0.5f;
        starts.push_back(static_cast<std::uint32_t>(m.vertices.size()));
        for (int s = 0; s <= segments; ++s) {
            const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const Vec3 n(std::cos(a) * std::sin(phi), std::cos(phi), std::sin(a) * std::sin(phi));
            // The squeeze along y tilts the normals; the object's scale undoes it.
            Add(m, {std::cos(a) * radius, y * squeeze, std::sin(a) * radius},
                glm::normalize(Vec3(n.x, n.y / squeeze, n.z)),
                {static_cast<float>(s) / static_cast<float>(segments), y * squeeze + 0.5f});
        }
    }
    for (std::size_t r = 0; r + 1 < starts.size(); ++r)
        JoinRings(m, starts[r + 1], starts[r], segments);
    OrientByNormals(m);
    // Drop the degenerate triangles at the poles.
    std::vector<std::uint32_t> kept;
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const Vec3 a = m.vertices[m.indices[t]].position;
        const Vec3 b = m.vertices[m.indices[t + 1]].position;
        const Vec3 c = m.vertices[m.indices[t + 2]].position;
        // The length of the cross product is twice the triangle's area. This also removes the wall
        // when aspect is 1 and both equator rows coincide. Vertices are kept, so the remaining
        // indices stay valid.
        if (glm::length(glm::cross(b - a, c - a)) > 1e-9f) {
            kept.insert(kept.end(), {m.indices[t], m.indices[t + 1], m.indices[t + 2]});
        }
    }
    m.indices = std::move(kept);
    return m;
}

MeshData Wedge() {
    MeshData m;
    const float h = 0.5f;
    // The slope from the top back edge (y +h, z -h) down to the bottom front edge (y -h, z +h).
    Quad(m, {-h, -h, h}, {h, -h, h}, {h, h, -h}, {-h, h, -h});    // slope
    Quad(m, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h});  // back (-Z)
    Quad(m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h});  // bottom
    const Vec3 px(1, 0, 0);
    // Both sides list their corners in the same order, which faces -X: (0, 0, 1) × (0, 1, 0) is
    // (-1, 0, 0). OrientByNormals flips the one at +X.
    auto side = [&](float x, Vec3 n) {
        const auto i = Add(m, {x, -h, -h}, n, {0, 0});
        Add(m, {x, -h, h}, n, {1, 0});
        Add(m, {x, h, -h}, n, {0, 1});
        Tri(m, i, i + 1, i + 2);
    };
    side(h, px);
    side(-h, -px);
    OrientByNormals(m);
    return m;
}

MeshData Torus(float thickness, int rings, int sides) {
    MeshData m;
    // At 0.5 the tube's radius and its distance from the axis are both 0.25, so the hole closes to
    // a point; a thicker tube would cut through itself.
    thickness = std::clamp(thickness, 0.01f, 0.5f);
    const float tube = thickness / 2;  // tube radius in the unit box
    const float centre = 0.5f - tube;  // from the axis to the tube's middle
    for (int r = 0; r <= rings; ++r) {
        const float a = 2 * kPi * static_cast<float>(r) / static_cast<float>(rings);
        const Vec3 dir(std::cos(a), 0, std::sin(a));
        for (int s = 0; s <= sides; ++s) {
            const float b = 2 * kPi * static_cast<float>(s) / static_cast<float>(sides);
            const Vec3 n = dir * std::cos(b) + Vec3(0, std::sin(b), 0);
            // y spans the tube's thickness only: scaled to the unit box's height.
            Vec3 p = dir * centre + n * tube;
            // Stretches y by 0.5 / tube, which is 5 for a thickness of 0.2. The normal's y is
            // multiplied by the inverse, tube / 0.5, to stay perpendicular to the stretched
            // surface.
            p.y = std::sin(b) * 0.5f;
            Add(m, p, glm::normalize(Vec3(n.x, n.y * tube / 0.5f, n.z)),
                {static_cast<float>(r) / static_cast<float>(rings),
                 static_cast<float>(s) / static_cast<float>(sides)});
        }
    }
    const auto row = static_cast<std::uint32_t>(sides + 1);
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < sides; ++s) {
            const auto a = static_cast<std::uint32_t>(r) * row + static_cast<std::uint32_t>(s);
            Tri(m, a, a + row, a + 1);
            Tri(m, a + 1, a + row, a + row + 1);
        }
    }
    OrientByNormals(m);
    return m;
}

namespace {

// The points, with those practically the same merged.
std::vector<Vec3> DistinctPoints(const std::vector<Vec3>& input) {
    std::vector<Vec3> pts;
    // Each point is compared with those kept so far, so the first of a cluster stays and the cost
    // grows with the square of the count.
    for (const Vec3& p : input) {
        bool dup = false;
        for (const Vec3& q : pts)
            dup = dup || glm::length(p - q) < 1e-5f;
        if (!dup) pts.push_back(p);
    }
    return pts;
}

// Four points not in one plane, for a first tetrahedron; false when all lie in one.
bool FirstTetrahedron(const std::vector<Vec3>& pts, std::array<std::size_t, 4>& out) {
    const std::size_t n = pts.size();
    std::size_t i0 = 0, i1 = 1, i2 = 0, i3 = 0;
    float best = 0;
    // Takes the point farthest from the first, then the one farthest from the line through both,
    // then the one farthest from their plane. Wide choices keep the starting faces from being
    // slivers with unreliable normals.
    for (std::size_t i = 1; i < n; ++i) {
        const float d = glm::length(pts[i] - pts[i0]);
        if (d > best) best = d, i1 = i;
    }
    best = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const float a = glm::length(glm::cross(pts[i1] - pts[i0], pts[i] - pts[i0]));
        if (a > best) best = a, i2 = i;
    }
    if (best < 1e-9f) return false;
    best = 0;
    const Vec3 base = glm::cross(pts[i1] - pts[i0], pts[i2] - pts[i0]);
    for (std::size_t i = 0; i < n; ++i) {
        // This is six times the tetrahedron's volume; the base is the same for each candidate, so
        // the largest value marks the greatest height.
        const float v = std::abs(glm::dot(base, pts[i] - pts[i0]));
        if (v > best) best = v, i3 = i;
    }
    if (best < 1e-9f) return false;
    out = {i0, i1, i2, i3};
    return true;
}

}  // namespace

MeshData ConvexHull(const std::vector<Vec3>& input) {
    MeshData m;
    const std::vector<Vec3> pts = DistinctPoints(input);
    const std::size_t n = pts.size();
    if (n < 4) return m;
    std::array<std::size_t, 4> first{};
    if (!FirstTetrahedron(pts, first)) return m;
    const auto [i0, i1, i2, i3] = first;

    struct Face {
        std::array<std::size_t, 3> v;
        Vec3 normal;
        float offset;
        bool alive = true;
    };
    std::vector<Face> faces;
    // The hull only grows from the first tetrahedron, so this point stays inside it and can tell
    // outward from inward for later faces too.
    const Vec3 inside = (pts[i0] + pts[i1] + pts[i2] + pts[i3]) / 4.0f;
    auto make = [&](std::size_t a, std::size_t b, std::size_t c) {
        Vec3 nrm = glm::cross(pts[b] - pts[a], pts[c] - pts[a]);
        // Reversing b and c along with the normal keeps winding and normal in agreement. With
        // `offset`, dot(normal, x) - offset is the signed distance of x from the face, positive
        // outside.
        if (glm::dot(nrm, pts[a] - inside) < 0) {
            std::swap(b, c);
            nrm = -nrm;
        }
        nrm = glm::normalize(nrm);
        faces.push_back({{a, b, c}, nrm, glm::dot(nrm, pts[a]), true});
    };
    make(i0, i1, i2);
    make(i0, i1, i3);
    make(i0, i2, i3);
    make(i1, i2, i3);
    // A point within rounding of a face's plane must not count as seeing it. The tolerance grows
    // with the distance between the first two chosen points, as rounding errors do with size.
    const float eps = 1e-6f * std::max(1.0f, glm::length(pts[i1] - pts[i0]));
    for (std::size_t p = 0; p < n; ++p) {
        if (p == i0 || p == i1 || p == i2 || p == i3) continue;
        // Faces that see the point go; the horizon edges join the point.
        std::map<std::pair<std::size_t, std::size_t>, int> edges;
        bool any = false;
        // Faces are only marked dead here, and new ones wait until the loop is over: `make`
        // appends to `faces`, which could move its elements while f refers to one.
        for (Face& f : faces) {
            if (!f.alive || glm::dot(f.normal, pts[p]) - f.offset <= eps) continue;
            f.alive = false;
            any = true;
            for (int e = 0; e < 3; ++e)
                edges[{f.v[static_cast<std::size_t>(e)],
                       f.v[static_cast<std::size_t>((e + 1) % 3)]}]++;
        }
        if (!any) continue;
        // Neighbouring faces run through their shared edge in opposite directions, so an edge
        // inside the removed patch is listed both ways round, and one on its border just once.
        for (const auto& [edge, count] : edges) {
            // An edge seen once whose reverse was not removed is on the horizon.
            if (edges.count({edge.second, edge.first})) continue;
            make(edge.first, edge.second, p);
        }
    }
    for (const Face& f : faces) {
        if (!f.alive) continue;
        const auto a = Add(m, pts[f.v[0]], f.normal, {0, 0});
        Add(m, pts[f.v[1]], f.normal, {1, 0});
        Add(m, pts[f.v[2]], f.normal, {0, 1});
        Tri(m, a, a + 1, a + 2);
    }
    return m;
}

}  // namespace engine::meshes
