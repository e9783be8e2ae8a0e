// The ground as a height field: the grid's heights between its nodes, and Bullet's shape on it
// meeting rays exactly there, wherever the object stands.
#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/height_grid.h"
#include "engine/physics/ground_contact.h"
#include "engine/physics/height_field.h"
#include "tests/engine/physics/physics_fixture.h"

namespace engine::testing {
namespace {

// Six by five nodes 2.5 m apart from (-4, 3), each at a height of its own, so that a cell's
// two triangles differ and the diagonal they share shows.
std::shared_ptr<HeightGrid> BumpyGrid() {
    auto g = std::make_shared<HeightGrid>(HeightGrid::Flat(6, 5, 2.5f, {-4, 3}));
    for (int j = 0; j < g->rows; ++j)
        for (int i = 0; i < g->columns; ++i)
            g->heights[static_cast<std::size_t>(j * g->columns + i)] =
                static_cast<float>((i * 7 + j * 3) % 5) - 0.3f * static_cast<float>(i);
    return g;
}

TEST(HeightGrid, BetweenTheNodesTheGroundIsTheTwoTrianglesOfEachCell) {
    const auto g = BumpyGrid();
    const auto node = [&](int i, int j) { return g->Node(i, j); };
    const auto at = [&](float i, float j) { return Vec2(-4 + 2.5f * i, 3 + 2.5f * j); };
    struct Case {
        const char* name;
        Vec2 where;
        float height;
    };
    const Case cases[] = {
        {"a node", at(2, 1), node(2, 1)},
        {"the last node", at(5, 4), node(5, 4)},
        {"the lower triangle's centre", at(1 + 1 / 3.0f, 2 + 1 / 3.0f),
         (node(1, 2) + node(2, 2) + node(1, 3)) / 3},
        {"the upper triangle's centre", at(1 + 2 / 3.0f, 2 + 2 / 3.0f),
         (node(2, 2) + node(1, 3) + node(2, 3)) / 3},
        {"the middle of the diagonal", at(3.5f, 0.5f), (node(4, 0) + node(3, 1)) / 2},
        {"beyond the west edge", at(-3, 1), node(0, 1)},
        {"beyond the far corner", at(9, 9), node(5, 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(g->HeightAt(c.where.x, c.where.y), c.height, 1e-4f);
    }
    EXPECT_TRUE(g->Contains(-4, 3));
    EXPECT_FALSE(g->Contains(-4.01f, 3));
    EXPECT_EQ(g->Far(), Vec2(8.5f, 13));
}

class HeightFieldTest : public PhysicsTest {
  protected:
    Object& Field(std::shared_ptr<const HeightGrid> grid, Vec3 at = Vec3(0)) {
        Object& o = Object::Create("Terrain");
        o.SetPosition(at);
        o.AddComponent<HeightFieldCollider>().grid = std::move(grid);
        return o;
    }
};

TEST_F(HeightFieldTest, RaysMeetTheGroundAtTheGridsHeightsWhereverItStands) {
    const auto g = BumpyGrid();
    for (const Vec3 at : {Vec3(0), Vec3(30, 2.5f, -12)}) {
        SCOPED_TRACE(at.x);
        Object& field = Field(g, at);
        // A lattice of points that falls on nodes, on cell edges and inside both triangles.
        for (float x = -3.9f; x < 8.4f; x += 0.61f) {
            for (float z = 3.1f; z < 12.9f; z += 0.53f) {
                const auto hit = World().Raycast(at + Vec3(x, 40, z), Vec3(0, -1, 0), 100);
                ASSERT_TRUE(hit) << x << ", " << z;
                EXPECT_NEAR(hit->point.y - at.y, g->HeightAt(x, z), 2e-3f) << x << ", " << z;
                // On an edge either triangle's normal is right.
                const float u = std::fmod((x + 4) / 2.5f, 1.0f),
                            v = std::fmod((z - 3) / 2.5f, 1.0f);
                if (std::min({u, v, 1 - u, 1 - v, std::abs(1 - u - v)}) < 0.02f) continue;
                EXPECT_GT(glm::dot(hit->normal, g->NormalAt(x, z)), 0.9999f) << x << ", " << z;
            }
        }
        engine->Destroy(field);
        Steps(1);
    }
}

TEST_F(HeightFieldTest, ABoxDroppedOnTheSlopeRestsOnItWithoutSinking) {
    auto g = std::make_shared<HeightGrid>(HeightGrid::Flat(21, 21, 2, {-20, -20}));
    for (int j = 0; j < g->rows; ++j)
        for (int i = 0; i < g->columns; ++i)
            g->heights[static_cast<std::size_t>(j * g->columns + i)] = 0.1f * (2.0f * j - 20);
    Field(g);
    Object& box = BodyBox("Box", {1, 3, 1}, Vec3(1), 5);
    box.GetComponent<BoxCollider>()->material.friction = 1;
    Seconds(3);
    const float ground = g->HeightAt(box.Position().x, box.Position().z);
    // Tilted with the ground, its centre stands half an edge off the slope.
    EXPECT_NEAR(box.Position().y - ground, 0.5f / std::cos(std::atan(0.1f)), 0.03f);
}

// What a small box meets of the ground: the grid's height and the triangle's normal under the
// point, in the shape's own space (centred on the grid's bounds, scaled with its object).
TEST(GroundShape, ThePlaneUnderAPointIsTheGridsThere) {
    const auto g = BumpyGrid();
    const float mid = (g->Lowest() + g->Highest()) / 2;
    for (const Vec3 scale : {Vec3(1), Vec3(2, 0.5f, 1.5f)}) {
        SCOPED_TRACE(scale.x);
        GroundShape shape(*g);
        shape.setLocalScaling(btVector3(g->spacing * scale.x, scale.y, g->spacing * scale.z));
        for (const Vec2 where : {Vec2(-3.2f, 4.1f), Vec2(1.1f, 9.7f), Vec2(7.9f, 12.6f)}) {
            SCOPED_TRACE(where.x);
            // The grid's point in the shape's space.
            const Vec2 centre = (g->origin + g->Far()) * 0.5f;
            const btVector3 local((where.x - centre.x) * scale.x, 7,
                                  (where.y - centre.y) * scale.z);
            btVector3 point, normal;
            shape.PlaneUnder(local, point, normal);
            EXPECT_NEAR(point.x(), local.x(), 1e-4f);
            EXPECT_NEAR(point.z(), local.z(), 1e-4f);
            EXPECT_NEAR(point.y(), (g->HeightAt(where.x, where.y) - mid) * scale.y, 1e-4f);
            const Vec3 n = g->NormalAt(where.x, where.y);
            const Vec3 expected = glm::normalize(n / scale);
            EXPECT_NEAR(normal.x(), expected.x, 1e-4f);
            EXPECT_NEAR(normal.y(), expected.y, 1e-4f);
            EXPECT_NEAR(normal.z(), expected.z, 1e-4f);
        }
    }
}

// Boxes of a burst's sizes meet the ground's plane under them, a box wider than the cells its
// triangles: each comes to rest on a slope, standing off it by its own half-extent along the
// slope's normal, whatever face it lands on.
TEST_F(HeightFieldTest, BoxesOfEverySizeComeToRestOnTheSlope) {
    auto g = std::make_shared<HeightGrid>(HeightGrid::Flat(21, 21, 2, {-20, -20}));
    for (int j = 0; j < g->rows; ++j)
        for (int i = 0; i < g->columns; ++i)
            g->heights[static_cast<std::size_t>(j * g->columns + i)] = 0.1f * (2.0f * j - 20);
    Field(g);
    struct Case {
        const char* name;
        Vec3 size;
        Vec3 at;
        float turn;  // about x, dropped tumbling
    };
    const Case cases[] = {
        {"a plank", {1.2f, 0.1f, 0.2f}, {-8, 2, -8}, 0.7f},
        {"a cube", {0.5f, 0.5f, 0.5f}, {-2, 2.5f, 6}, 0.3f},
        {"a board on its edge", {0.1f, 0.6f, 0.9f}, {6, 3, -4}, 1.2f},
        {"wider than the cells", {5, 1, 5}, {4, 3, 8}, 0},
    };
    std::vector<Object*> boxes;
    for (const Case& c : cases) {
        Object& box = BodyBox(c.name, c.at, c.size, 2);
        box.SetRotation(glm::angleAxis(c.turn, Vec3(1, 0, 0)));
        box.GetComponent<BoxCollider>()->material.friction = 1;
        boxes.push_back(&box);
    }
    Seconds(4);
    const Vec3 up = glm::normalize(Vec3(0, 1, -0.1f));
    for (std::size_t k = 0; k < boxes.size(); ++k) {
        SCOPED_TRACE(cases[k].name);
        const Object& box = *boxes[k];
        const Vec3 p = box.Position();
        const Quat q = box.Rotation();
        const Vec3 half = cases[k].size * 0.5f;
        const float reach = half.x * std::abs(glm::dot(q * Vec3(1, 0, 0), up)) +
                            half.y * std::abs(glm::dot(q * Vec3(0, 1, 0), up)) +
                            half.z * std::abs(glm::dot(q * Vec3(0, 0, 1), up));
        const float aboveSlope = glm::dot(p - Vec3(p.x, g->HeightAt(p.x, p.z), p.z), up);
        EXPECT_NEAR(aboveSlope, reach, 0.03f);
        EXPECT_LT(glm::length(box.GetComponent<Rigidbody>()->Velocity()), 0.05f);
    }
}

}  // namespace
}  // namespace engine::testing
