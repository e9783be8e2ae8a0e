// Which lamps light a frame, and how a light source becomes the lamp the shaders take.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/light_source.h"

namespace engine {
namespace {

LampLight Lamp(Vec3 at, float range = 10, float strength = 1) {
    LampLight l;
    l.position = at;
    l.range = range;
    l.color = Vec3(strength);
    return l;
}

// A camera at the origin looking along +z, 60° wide, out to 500 m.
Frustum ViewAlongZ() {
    const Mat4 proj = glm::perspectiveLH_NO(glm::radians(60.0f), 1.0f, 0.1f, 500.0f);
    return Frustum::FromMatrix(proj * glm::lookAtLH(Vec3(0), Vec3(0, 0, 1), Vec3(0, 1, 0)));
}

TEST(LampsInView, TheNearestLampsTheViewReachesAreKeptNearestFirst) {
    struct Case {
        const char* name;
        std::vector<LampLight> lamps;
        int most;
        std::vector<float> keptZ;  // the kept lamps' z, in order
    };
    const std::vector<Case> cases = {
        {"nearest first", {Lamp({0, 0, 40}), Lamp({0, 0, 10}), Lamp({0, 0, 25})}, 4, {10, 25, 40}},
        {"no more than asked", {Lamp({0, 0, 10}), Lamp({0, 0, 40}), Lamp({0, 0, 70})}, 2, {10, 40}},
        {"none asked", {Lamp({0, 0, 10})}, 0, {}},
        // Behind the camera: out of sight unless its light reaches into the view.
        {"behind, out of reach", {Lamp({0, 0, -30}, 10)}, 4, {}},
        {"behind, its light in view", {Lamp({0, 0, -6}, 10)}, 4, {-6}},
        {"dark", {Lamp({0, 0, 10}, 10, 0)}, 4, {}},
        {"a wide beam before a small lamp nearer by",
         {Lamp({0, 0, 5}, 10), Lamp({0, 0, 20}, 34)},
         4,
         {20, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto kept = LampsInView(c.lamps, Vec3(0), ViewAlongZ(), c.most);
        ASSERT_EQ(kept.size(), c.keptZ.size());
        for (std::size_t i = 0; i < kept.size(); ++i)
            EXPECT_EQ(kept[i].position.z, c.keptZ[i]);
    }
}

// A lamp is dimmed as it nears the distance of the first lamp left out, so that when the two
// change places neither jumps.
TEST(LampsInView, AKeptLampFadesAsItNearsTheFirstLeftOut) {
    const auto strengths = [](float secondZ) {
        std::vector<float> out;
        for (const LampLight& l :
             LampsInView({Lamp({0, 0, 10}), Lamp({0, 0, secondZ}), Lamp({0, 0, 60})}, Vec3(0),
                         ViewAlongZ(), 2))
            out.push_back(l.color.x);
        return out;
    };
    EXPECT_EQ(strengths(30), (std::vector<float>{1, 1})) << "far nearer than the one left out";
    const std::vector<float> near = strengths(55);
    EXPECT_EQ(near[0], 1);
    EXPECT_NEAR(near[1], 0.5f, 1e-5f);
    EXPECT_NEAR(strengths(60)[1], 0, 1e-5f) << "as far as the one left out";
    // With room for every lamp none fades.
    EXPECT_EQ(LampsInView({Lamp({0, 0, 10}), Lamp({0, 0, 11})}, Vec3(0), ViewAlongZ(), 2)[1].color,
              Vec3(1));
}

TEST(LampOf, ASpotShinesAlongItsObjectsForwardAndAPointAllRound) {
    Engine e;
    Object& o = Object::Create("Lamp");
    o.SetPosition({1, 2, 3});
    o.SetEulerAngles({0, 90, 0});  // forward turned to +x
    auto& source = o.AddComponent<LightSource>();
    source.color = {1, 0.5f, 0, 1};
    source.intensity = 2;
    source.range = 20;

    const LampLight point = LampOf(source, o.LocalToWorld());
    EXPECT_EQ(point.position, Vec3(1, 2, 3));
    EXPECT_EQ(point.range, 20);
    EXPECT_EQ(point.color, Vec3(2, 0.5f, 0)) << "linear, times its intensity";
    EXPECT_LT(point.cosHalfAngle, -1);

    source.spotAngle = 60;
    const LampLight spot = LampOf(source, o.LocalToWorld());
    EXPECT_NEAR(spot.direction.x, 1, 1e-5f);
    EXPECT_NEAR(spot.direction.z, 0, 1e-5f);
    EXPECT_NEAR(spot.cosHalfAngle, std::cos(glm::radians(30.0f)), 1e-5f);

    // Numbers that are not finite light nothing rather than everything.
    source.intensity = std::numeric_limits<float>::quiet_NaN();
    source.range = std::numeric_limits<float>::infinity();
    const LampLight broken = LampOf(source, o.LocalToWorld());
    EXPECT_EQ(broken.color, Vec3(0));
    EXPECT_TRUE(std::isfinite(broken.range));
}

}  // namespace
}  // namespace engine
