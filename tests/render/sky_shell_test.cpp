// The sky drawn only where no ground can be: the floor it leaves a hole for, and that dome,
// skirt and floor together leave nothing of the view unpainted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/sky_shell.h"
#include "engine/render/terrain_mesh.h"

namespace engine {
namespace {

// The matrix scales first, then turns, then moves, so `size` is measured along the box's own axes
// and `centre` stays put whatever the yaw. The top of an unturned or turned box is `centre.y +
// size.y / 2`.
MeshInstance Box(Vec3 centre, Vec3 size, float yawDegrees = 0) {
    MeshInstance m;
    m.primitive = Primitive::Box;
    m.world = glm::translate(Mat4(1), centre) *
              glm::rotate(Mat4(1), glm::radians(yawDegrees), Vec3(0, 1, 0)) *
              glm::scale(Mat4(1), size);
    return m;
}

TEST(SkyFloor, IsTheTopOfTheWidestStillOpaqueLevelBoxOrPlane) {
    // The field's top is -0.5 + 0.5 = 0. It spans x from -75 to 75 and z from 90 - 140 = -50 to
    // 230. A floor's `min` and `max` are 2D, so their `y` holds world z.
    const MeshInstance field = Box({0, -0.5f, 90}, {150, 1, 280});
    struct Case {
        const char* name;
        MeshInstance other;
        bool otherWins;
        // The default suits the winning boxes: centre at -2 plus half of their 1 m thickness. A
        // plane has to give its own value.
        float otherTop = -1.5f;  // when it wins
    };
    MeshInstance wideGlass = Box({0, 0, 0}, {400, 1, 400});
    wideGlass.color.a = 0.5f;
    MeshInstance wideMover = Box({0, 0, 0}, {400, 1, 400});
    wideMover.movable = true;
    MeshInstance wideDisc = Box({0, 0, 0}, {400, 1, 400});
    wideDisc.primitive = Primitive::Cylinder;
    // A plane's top is the plane itself, however thick its matrix says it is.
    MeshInstance widePlane = Box({0, -2, 0}, {400, 1, 400});
    widePlane.primitive = Primitive::Plane;
    // A floor is stored as ranges along x and z, which cannot describe a rectangle turned by 30
    // degrees. A quarter turn only swaps the two sides, so the 400 by 300 box still qualifies.
    MeshInstance planeAskew = Box({0, -2, 0}, {400, 1, 400}, 30);
    planeAskew.primitive = Primitive::Plane;
    const Case cases[] = {
        {"a wider box", Box({0, -2, 0}, {400, 1, 400}), true},
        {"a wider box turned a quarter", Box({0, -2, 0}, {400, 1, 300}, 90), true},
        {"a narrower box", Box({0, 0, 0}, {50, 1, 50}), false},
        {"a wider box turned askew", Box({0, -2, 0}, {400, 1, 400}, 30), false},
        {"a wider see-through box", wideGlass, false},
        {"a wider box that moves", wideMover, false},
        {"a wider cylinder", wideDisc, false},
        {"a wider plane", widePlane, true, -2},
        {"a wider plane turned askew", planeAskew, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The field comes first in the list, so a winner in second place shows that the choice
        // does not rest on order.
        const auto floor = FindSkyFloor({field, c.other});
        ASSERT_TRUE(floor.has_value());
        if (c.otherWins) {
            EXPECT_NEAR(floor->top, c.otherTop, 1e-3f);
        } else {
            // The height alone could mislead, so the extents are compared too: a losing 400 m
            // shape would give -200 for `min.x`, and the narrow box -25.
            EXPECT_NEAR(floor->top, 0, 1e-3f);
            EXPECT_NEAR(floor->min.x, -75, 1e-3f);
            EXPECT_NEAR(floor->max.y, 230, 1e-3f);
        }
    }
    // Nothing wide enough: the whole view gets the sky.
    EXPECT_FALSE(FindSkyFloor({Box({0, 0, 0}, {15, 1, 15})}).has_value());
    EXPECT_FALSE(FindSkyFloor({}).has_value());
}

// Where a ray from the origin meets a triangle, if it does.
std::optional<float> Hit(const Vec3& from, const Vec3& dir, const Vec3& a, const Vec3& b,
                         const Vec3& c) {
    // This is the Möller-Trumbore test: `u` and `v` place the hit inside the triangle and `d` is
    // its distance in lengths of `dir`. Only the size of `det` is tested, not its sign, so
    // triangles are hit from either side.
    const Vec3 e1 = b - a, e2 = c - a, p = glm::cross(dir, e2);
    const float det = glm::dot(e1, p);
    // A ray parallel to the triangle, or a triangle without area, gives a determinant near zero,
    // and the divisions below would be meaningless.
    if (std::abs(det) < 1e-9f) return std::nullopt;
    const Vec3 t = from - a;
    const float u = glm::dot(t, p) / det;
    const Vec3 q = glm::cross(t, e1);
    const float v = glm::dot(dir, q) / det;
    const float d = glm::dot(e2, q) / det;
    // The slack widens each triangle a little, so that rounding cannot let a ray slip between two
    // triangles that share an edge.
    const float eps = 1e-5f;
    if (u < -eps || v < -eps || u + v > 1 + eps || d <= 0) return std::nullopt;
    return d;
}

bool HitsAny(const Vec3& from, const Vec3& dir, const std::vector<Vec3>& tris) {
    // Three positions in a row make one triangle. Writing `i + 2 < size` keeps an empty list from
    // wrapping the unsigned size, as `size - 2` would.
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3)
        if (Hit(from, dir, tris[i], tris[i + 1], tris[i + 2])) return true;
    return false;
}

TEST(SkyShell, DomeSkirtAndFloorLeaveNoViewRayUnpainted) {
    const SkyFloor floor{{-75, -50}, {75, 230}, 0};
    const std::vector<Vec3> dome = BuildSkyDome();
    const std::vector<Vec3> skirt = BuildSkySkirt(floor);
    const Vec3 cameras[] = {{0, 3, 0}, {70, 2, 225}, {-74, 40, -49}, {0, 1, 100}};
    int rays = 0;
    for (const Vec3& cam : cameras) {
        SCOPED_TRACE(cam.x);
        // Full cover is only expected of cameras the shell accepts, so a refusal ends the test
        // before any ray is traced.
        ASSERT_TRUE(SkyShellCovers(floor, cam));
        // 61 elevations by 52 azimuths give 3172 rays a camera, 12688 for the four.
        for (int e = -90; e <= 90; e += 3) {
            for (int a = 0; a < 360; a += 7) {
                // The odd offsets keep rays off round angles. No ray is exactly level either:
                // elevation 0 becomes 0.37 degrees up and -3 becomes 2.63 degrees down, so the
                // division by `dir.y` below holds.
                const float el = glm::radians(static_cast<float>(e) + 0.37f);
                const float az = glm::radians(static_cast<float>(a) + 0.11f);
                const Vec3 dir(std::cos(el) * std::cos(az), std::sin(el),
                               std::cos(el) * std::sin(az));
                ++rays;
                if (HitsAny(Vec3(0), dir, dome)) continue;  // the dome sits round the camera
                // Below the dome: the floor's plane, on the floor or on the skirt.
                ASSERT_LT(dir.y, 0) << e << " " << a;
                // Both the numerator and `dir.y` are negative for a camera above the floor. From 3
                // m up with `dir.y` at -0.5, the plane is met after 6 lengths of `dir`.
                const Vec3 on = cam + dir * ((floor.top - cam.y) / dir.y);
                const bool onFloor = on.x >= floor.min.x && on.x <= floor.max.x &&
                                     on.z >= floor.min.y && on.z <= floor.max.y;
                // The skirt lies in world space, so its ray starts at the camera, unlike the
                // dome's.
                EXPECT_TRUE(onFloor || HitsAny(cam, dir, skirt))
                    << "elevation " << e << ", azimuth " << a << " meets nothing";
            }
        }
    }
    EXPECT_GT(rays, 10000);
}

TEST(SkyShell, SkirtIsARingRoundTheFloor) {
    // The floor is 40 m by 60 m, so a reach of 100 m on every side makes the outer rectangle 240
    // by 260. Less the 39 by 59 hole, 62400 - 2301 = 60099 square metres remain.
    const SkyFloor floor{{-10, -20}, {30, 40}, 2};
    const std::vector<Vec3> skirt = BuildSkySkirt(floor, 100);
    float area = 0;
    for (std::size_t i = 0; i + 2 < skirt.size(); i += 3) {
        EXPECT_EQ(skirt[i].y, 2);
        // The cross product's length is twice the triangle's area. Being unsigned, it lets
        // overlaps add to the sum instead of cancelling out, while gaps lower it.
        area += glm::length(glm::cross(skirt[i + 1] - skirt[i], skirt[i + 2] - skirt[i])) / 2;
    }
    // The outer square less the floor (the skirt reaches half a metre under the floor's edges).
    EXPECT_NEAR(area, 240.0f * 260.0f - 39.0f * 59.0f, 1.0f);
    // The middle of the floor is left to the floor.
    EXPECT_FALSE(HitsAny({10, 50, 10}, {0, -1, 0}, skirt));
}

// Ground 116 m square, nodes 4 m apart from (-58, -58): a hill 9 m high, a dip 4 m deep and an
// edge that comes down to 0 all round.
HeightGrid Hills() {
    HeightGrid g = HeightGrid::Flat(30, 30, 4, {-58, -58});
    for (int j = 0; j < g.rows; ++j) {
        for (int i = 0; i < g.columns; ++i) {
            const Vec2 p = g.origin + Vec2(i, j) * g.spacing;
            // The distance to the nearest side fades the heights over the last 12 m: a node 4 m in
            // keeps a third of its height, and one on the edge gets 0. That is what makes an edge
            // height of 0 true for this grid.
            const float edge = std::min({p.x + 58, 58 - p.x, p.y + 58, 58 - p.y});
            const float hill = 9 * std::exp(-glm::dot(p - Vec2(-20, 10), p - Vec2(-20, 10)) / 300);
            const float dip = -4 * std::exp(-glm::dot(p - Vec2(25, -15), p - Vec2(25, -15)) / 150);
            g.heights[static_cast<std::size_t>(j * g.columns + i)] =
                (hill + dip) * std::clamp(edge / 12, 0.0f, 1.0f);
        }
    }
    return g;
}

// The terrain drawn as its object does: the mesh fitted into the unit box, placed at `at`.
struct Terrain {
    // `instance.model` is a plain pointer to this mesh, so the two travel together. Copying the
    // struct keeps the pointer valid, since the mesh itself stays where it is on the heap.
    std::shared_ptr<ModelMesh> mesh;
    MeshInstance instance;
};

Terrain TerrainAt(const HeightGrid& g, Vec3 at, bool levelEdge) {
    Terrain t{std::make_shared<ModelMesh>(*ModelMesh::Fit(TerrainMesh(g))), {}};
    if (levelEdge) t.mesh->edgeHeight = 0;
    t.instance.primitive = Primitive::Model;
    t.instance.model = t.mesh.get();
    // Scaling by the size of the bounds and moving by their centre undoes the fit into the unit
    // box, so each vertex lands at its grid position plus `at`.
    t.instance.world = glm::translate(Mat4(1), at + t.mesh->bounds.Center()) *
                       glm::scale(Mat4(1), t.mesh->bounds.max - t.mesh->bounds.min);
    return t;
}

TEST(SkyFloor, ATerrainWithALevelEdgeIsAFloorAtThatHeight) {
    const HeightGrid g = Hills();
    // The move shifts the grid's -58 to 58: `min.x` is -58 + 10 = -48, `max.y` is 58 - 5 = 53, and
    // the edge rises from 0 to 2.
    const Terrain moved = TerrainAt(g, {10, 2, -5}, true);
    const auto floor = FindSkyFloor({moved.instance});
    ASSERT_TRUE(floor.has_value());
    EXPECT_NEAR(floor->top, 2, 1e-3f) << "its edge, not its hill top";
    EXPECT_NEAR(floor->min.x, -48, 1e-3f);
    EXPECT_NEAR(floor->max.y, 53, 1e-3f);
    const Terrain uneven = TerrainAt(g, {0, 0, 0}, false);
    EXPECT_FALSE(FindSkyFloor({uneven.instance}).has_value())
        << "a terrain whose edge is not level is no floor";
    const Terrain level = TerrainAt(g, {0, 0, 0}, true);
    // The box's top lies at -0.5, below the terrain's edge, so its width decides and not its
    // height.
    const auto wider = FindSkyFloor({level.instance, Box({0, -1, 0}, {300, 1, 300})});
    ASSERT_TRUE(wider.has_value());
    EXPECT_NEAR(wider->top, -0.5f, 1e-3f) << "a wider field wins";
}

TEST(SkyShell, DomeSkirtAndTerrainLeaveNoViewRayUnpainted) {
    const HeightGrid g = Hills();
    // These triangles serve as the drawn ground without any transform because the terrain below is
    // placed at the origin.
    const MeshData ground = TerrainMesh(g);
    std::vector<Vec3> tris;
    for (std::uint32_t i : ground.indices)
        tris.push_back(ground.vertices[i].position);
    const Terrain terrain = TerrainAt(g, {0, 0, 0}, true);
    const auto floor = FindSkyFloor({terrain.instance});
    ASSERT_TRUE(floor.has_value());
    const std::vector<Vec3> dome = BuildSkyDome();
    const std::vector<Vec3> skirt = BuildSkySkirt(*floor);
    // On the hill, above the dip (whose bottom lies under the edge's height) and near an edge.
    const Vec3 cameras[] = {{-20, 12, 10}, {25, 1.5f, -15}, {50, 3, 50}};
    for (const Vec3& cam : cameras) {
        SCOPED_TRACE(cam.x);
        ASSERT_TRUE(SkyShellCovers(*floor, cam));
        // Only downward rays and those just above level are traced, since the ground and skirt are
        // what differ from the flat case.
        for (int e = -88; e <= 0; e += 4) {
            for (int a = 0; a < 360; a += 9) {
                const float el = glm::radians(static_cast<float>(e) + 0.37f);
                const float az = glm::radians(static_cast<float>(a) + 0.11f);
                const Vec3 dir(std::cos(el) * std::cos(az), std::sin(el),
                               std::cos(el) * std::sin(az));
                if (HitsAny(Vec3(0), dir, dome)) continue;
                // The floor's plane cannot stand in for the ground here: hill and dip leave it, so
                // a ray has to meet a real triangle.
                EXPECT_TRUE(HitsAny(cam, dir, tris) || HitsAny(cam, dir, skirt))
                    << "elevation " << e << ", azimuth " << a << " meets nothing";
            }
        }
    }
}

TEST(SkyShell, WholeViewSkyWhenTheShellCannotCoverIt) {
    const SkyFloor floor{{-75, -50}, {75, 230}, 0};
    struct Case {
        const char* name;
        Vec3 camera;
    };
    const Case cases[] = {
        {"camera on the floor, where the near plane cuts it away", {0, 0.2f, 0}},
        {"camera under the floor", {0, -3, 0}},
        {"camera so high the skirt's edge shows under the dome", {0, 400, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(SkyShellCovers(floor, c.camera));
    }
    // The skirt reaches half a metre under each edge, so across 0.8 m its two sides would overlap
    // and leave no hole.
    EXPECT_FALSE(SkyShellCovers({{0, 0}, {0.8f, 100}, 0}, {0, 3, 0})) << "a floor too narrow";
}

}  // namespace
}  // namespace engine
