#include <gtest/gtest.h>

#include <cmath>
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

// A mesh made in code is squeezed into the unit box and put back by its renderer: the bounds,
// the faces' directions and what tells two meshes apart survive the trip.
TEST_F(MeshRendererTest, AModelMeshIsDrawnWhereAndAsItWasBuilt) {
    MeshData tilted;
    // One triangle leaning 45 degrees, from (1, 0, 2) to (3, 4, 2) and (1, 0, 8).
    const Vec3 a{1, 0, 2}, b{3, 4, 2}, c{1, 0, 8};
    const Vec3 n = glm::normalize(glm::cross(b - a, c - a));
    tilted.vertices = {{a, n, {0, 0}}, {b, n, {0, 0}}, {c, n, {0, 0}}};
    tilted.indices = {0, 1, 2};
    const auto model = ModelMesh::Fit(tilted);
    ASSERT_NE(model, nullptr);
    for (const MeshVertex& v : model->unit.vertices)
        for (int k = 0; k < 3; ++k)
            EXPECT_LE(std::abs(v.position[k]), 0.5f + 1e-5f);

    Object& o = Object::Create("Model");
    auto& r = o.AddComponent<MeshRenderer>();
    r.SetModel(model);
    EXPECT_EQ(r.primitive, Primitive::Model);
    const Bounds local = r.LocalBounds();
    EXPECT_NEAR(glm::length(local.min - Vec3(1, 0, 2)), 0, 1e-3f);
    EXPECT_NEAR(glm::length(local.max - Vec3(3, 4, 8)), 0, 1e-3f);
    // Back through the shape matrix, the squeezed normal is the built one.
    const Mat4 m = r.ShapeMatrix();
    const Vec3 back =
        glm::normalize(glm::transpose(glm::inverse(glm::mat3(m))) * model->unit.vertices[0].normal);
    EXPECT_NEAR(glm::dot(back, n), 1, 1e-4f);

    // Equal meshes share a key; a change of paint makes another.
    EXPECT_EQ(ModelMesh::Fit(tilted)->key, model->key);
    MeshData painted = tilted;
    painted.paint.assign(3, VertexPaint{{1, 0, 0}, 0.5f, 0});
    EXPECT_NE(ModelMesh::Fit(painted)->key, model->key);
    // None at all draws nothing.
    r.SetModel(nullptr);
    EXPECT_EQ(r.size, Vec3(0));
}

TEST_F(MeshRendererTest, AModelMeshRefusesBrokenData) {
    MeshData good;
    good.vertices = {{{0, 0, 0}, {0, 1, 0}, {0, 0}},
                     {{1, 0, 0}, {0, 1, 0}, {0, 0}},
                     {{0, 0, 1}, {0, 1, 0}, {0, 0}}};
    good.indices = {0, 2, 1};
    ASSERT_NE(ModelMesh::Fit(good), nullptr);  // flat: kept, with a sliver of height
    MeshData noTriangles = good;
    noTriangles.indices.clear();
    MeshData farIndex = good;
    farIndex.indices[1] = 3;
    MeshData notFinite = good;
    notFinite.vertices[1].position.x = std::nanf("");
    MeshData shortPaint = good;
    shortPaint.paint.resize(2);
    for (const MeshData& bad : {noTriangles, farIndex, notFinite, shortPaint})
        EXPECT_EQ(ModelMesh::Fit(bad), nullptr);
}

}  // namespace
}  // namespace engine
