/*
 * Builds the stock meshes, a torus and convex hulls, and checks their numbers directly, with no
 * window or engine. Two helpers walk a mesh: one tests the winding and normals of its triangles,
 * the other its extent and the length of its normals. The tests hand them a finished mesh with a
 * name that labels a failure, then add what is special to one shape, such as texture coordinates,
 * a hole or a triangle count.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "engine/render/mesh_builder.h"

namespace engine {
namespace {

// Every triangle of a convex shape winds outward (its cross product points away from a point
// inside) and its vertex normals agree with its face.
void ExpectOutward(const MeshData& m, const std::string& name, Vec3 inside = Vec3(0)) {
    // An ASSERT leaves only this helper, not the calling test. These two come first because the
    // loop reads indices in threes.
    ASSERT_FALSE(m.indices.empty()) << name;
    ASSERT_EQ(m.indices.size() % 3, 0u) << name;
    int wrong = 0;
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        const Vec3 a = m.vertices[m.indices[t]].position;
        const Vec3 b = m.vertices[m.indices[t + 1]].position;
        const Vec3 c = m.vertices[m.indices[t + 2]].position;
        const Vec3 face = glm::cross(b - a, c - a);
        // A triangle with next to no area has no direction to test, so it is skipped, not counted
        // as wrong.
        if (glm::length(face) < 1e-9f) continue;
        const Vec3 centroid = (a + b + c) / 3.0f;
        // The first corner's normal stands for all three. It only has to lie on the face's side,
        // so smooth shading passes too.
        const Vec3 n = m.vertices[m.indices[t]].normal;
        if (glm::dot(face, centroid - inside) <= 0 || glm::dot(face, n) <= 0) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << name << ": triangles winding inward";
}

void ExpectInUnitBox(const MeshData& m, const std::string& name) {
    for (const MeshVertex& v : m.vertices) {
        for (int k = 0; k < 3; ++k) {
            EXPECT_LE(std::abs(v.position[k]), 0.5f + 1e-5f) << name;
        }
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-3f) << name;
    }
}

TEST(MeshBuilder, UnitShapesFillTheUnitBoxAndFaceOutward) {
    const std::map<std::string, std::function<MeshData()>> shapes = {
        {"box", [] { return meshes::Box(); }},
        {"cylinder", [] { return meshes::Cylinder(); }},
        {"cone", [] { return meshes::Cone(); }},
        {"sphere", [] { return meshes::Sphere(); }},
        {"capsule", [] { return meshes::Capsule(2.5f); }},
    };
    for (const auto& [name, make] : shapes) {
        const MeshData m = make();
        ExpectInUnitBox(m, name);
        ExpectOutward(m, name);
    }
    // The ramp's slope runs through the origin: look from a point under it.
    const MeshData wedge = meshes::Wedge();
    ExpectInUnitBox(wedge, "wedge");
    // Seen from the origin, the slope's dot product would be about zero, which counts as wrong.
    ExpectOutward(wedge, "wedge", {0, -0.25f, -0.25f});
}

TEST(MeshBuilder, PlaneFacesUpWithTextureAlongXAndZ) {
    const MeshData m = meshes::Plane();
    ASSERT_EQ(m.TriangleCount(), 2u);
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        const Vec3 a = m.vertices[m.indices[t]].position;
        const Vec3 b = m.vertices[m.indices[t + 1]].position;
        const Vec3 c = m.vertices[m.indices[t + 2]].position;
        EXPECT_GT(glm::cross(b - a, c - a).y, 0);
    }
    for (const MeshVertex& v : m.vertices) {
        EXPECT_FLOAT_EQ(v.position.y, 0);
        // Texture coordinates run from 0 to 1 as the position runs from -0.5 to 0.5.
        EXPECT_NEAR(v.uv.x, v.position.x + 0.5f, 1e-6f);
        EXPECT_NEAR(v.uv.y, v.position.z + 0.5f, 1e-6f);
    }
}

TEST(MeshBuilder, TorusStaysInsideItsBoxWithAHole) {
    const MeshData m = meshes::Torus(0.2f);
    ExpectInUnitBox(m, "torus");
    for (const MeshVertex& v : m.vertices) {
        const float r = std::hypot(v.position.x, v.position.z);
        // The limit is 0.3: the argument is the ring's full width from rim to hole, not the tube's
        // radius.
        EXPECT_GE(r, 0.5f - 0.2f - 1e-4f);  // nothing inside the hole
    }
}

TEST(MeshBuilder, HullOfACubeWithInnerPointsHasTwelveTriangles) {
    std::vector<Vec3> pts;
    // Each bit of i picks one coordinate's sign: i = 5 gives (0.5, -0.5, 0.5).
    for (int i = 0; i < 8; ++i)
        pts.emplace_back((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
    pts.emplace_back(0.1f, 0.2f, -0.1f);  // inside: not part of the hull
    pts.emplace_back(0.5f, 0.5f, 0.5f);   // a duplicate corner
    const MeshData m = meshes::ConvexHull(pts);
    // Six square faces of two triangles each.
    EXPECT_EQ(m.TriangleCount(), 12u);
    ExpectOutward(m, "hull");
}

TEST(MeshBuilder, HullOfPointsInAPlaneIsEmpty) {
    EXPECT_TRUE(meshes::ConvexHull({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}}).vertices.empty());
    // Three points always share a plane, so they can enclose no volume.
    EXPECT_TRUE(meshes::ConvexHull({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}).vertices.empty());
}

}  // namespace
}  // namespace engine
