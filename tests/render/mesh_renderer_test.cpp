#include <gtest/gtest.h>

#include <memory>

#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/frustum.h"
#include "engine/render/mesh_renderer.h"

namespace engine {
namespace {

class MeshRendererTest : public ::testing::Test {
  protected:
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();

    Camera& MakeCamera(Vec3 at, Vec3 eulerDegrees = Vec3(0)) {
        Object& o = Object::Create("Main Camera");
        o.SetPosition(at);
        o.SetEulerAngles(eulerDegrees);
        auto& cam = o.AddComponent<Camera>();
        cam.mainCamera = true;
        return cam;
    }
    MeshRenderer& MakeBox(Vec3 at, Vec3 size = Vec3(1)) {
        Object& o = Object::Create("Box");
        o.SetPosition(at);
        auto& r = o.AddComponent<MeshRenderer>();
        r.size = size;
        return r;
    }
};

TEST_F(MeshRendererTest, BoundsFollowSizeOffsetAxisAndTransform) {
    MeshRenderer& r = MakeBox({10, 0, 0}, {2, 4, 6});
    r.offset = {0, 2, 0};
    Bounds b = r.WorldBounds();
    EXPECT_NEAR(b.min.x, 9, 1e-5f);
    EXPECT_NEAR(b.max.y, 4, 1e-5f);
    EXPECT_NEAR(b.max.z, 3, 1e-5f);
    // A wheel: a cylinder along X, 0.7 across and 0.25 wide.
    r.primitive = Primitive::Cylinder;
    r.axis = Axis::X;
    r.offset = Vec3(0);
    r.size = {0.7f, 0.25f, 0.7f};
    b = r.LocalBounds();
    EXPECT_NEAR(b.max.x, 0.125f, 1e-5f);
    EXPECT_NEAR(b.max.y, 0.35f, 1e-5f);
    EXPECT_NEAR(b.max.z, 0.35f, 1e-5f);
    r.GetObject().SetLocalScale({2, 2, 2});
    EXPECT_NEAR(r.WorldBounds().max.y, 0.7f, 1e-5f);
}

TEST_F(MeshRendererTest, VisibleOnlyInsideAnEnabledCamerasView) {
    Camera& cam = MakeCamera({0, 1, 0});  // looking along +Z
    MeshRenderer& ahead = MakeBox({0, 1, 10});
    MeshRenderer& behind = MakeBox({0, 1, -10});
    MeshRenderer& far = MakeBox({0, 1, 5000});
    MeshRenderer& aside = MakeBox({200, 1, 10});
    EXPECT_TRUE(ahead.IsVisible());
    EXPECT_FALSE(behind.IsVisible());
    EXPECT_FALSE(far.IsVisible());
    EXPECT_FALSE(aside.IsVisible());
    // Turned round, the camera sees the other one.
    cam.GetObject().SetEulerAngles({0, 180, 0});
    EXPECT_FALSE(ahead.IsVisible());
    EXPECT_TRUE(behind.IsVisible());
    ahead.SetEnabled(false);
    EXPECT_FALSE(ahead.IsVisibleFrom(cam));
    cam.SetEnabled(false);
    EXPECT_FALSE(behind.IsVisible());
}

TEST_F(MeshRendererTest, ABoxAcrossTheViewsEdgeCountsAsSeen) {
    Camera& cam = MakeCamera({0, 0, 0});
    cam.fieldOfView = 60;
    cam.aspect = 1;
    // Centre outside the view, one end inside it.
    MeshRenderer& long_ = MakeBox({12, 0, 10}, {20, 1, 1});
    EXPECT_TRUE(long_.IsVisibleFrom(cam));
    const Frustum f = Frustum::FromMatrix(cam.ProjectionMatrix() * cam.ViewMatrix());
    EXPECT_TRUE(f.Contains({0, 0, 5}));
    EXPECT_FALSE(f.Contains({0, 0, -5}));
}

TEST_F(MeshRendererTest, ConvexKeyChangesWithThePoints) {
    MeshRenderer& r = MakeBox({0, 0, 0});
    r.convexPoints = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const auto k = r.ConvexKey();
    EXPECT_EQ(k, r.ConvexKey());
    r.convexPoints[3].z = 2;
    EXPECT_NE(k, r.ConvexKey());
}

}  // namespace
}  // namespace engine
