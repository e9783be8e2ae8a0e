// The ground as a height field: the grid's heights between its nodes, and Bullet's shape on it
// meeting rays exactly there, wherever the object stands.
#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/height_grid.h"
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

}  // namespace
}  // namespace engine::testing
