// Dragging anywhere on the menu turns the showroom's turntable round the vehicle; the camera
// stands back far enough for the vehicle shown.
#include <cmath>

#include "engine/core/camera.h"
#include "engine/render/frustum.h"
#include "engine/render/mesh_renderer.h"
#include "game/vehicle/rotation_controller.h"
#include "tests/game/menu/menu_fixture.h"

namespace game {
namespace {

using ShowroomDragTest = testing::MenuFixture;

// Checks the showroom from two sides: a swipe has to turn the turntable and come to rest, and the
// camera has to keep the whole vehicle in view. The first test sends pointer events and compares
// the controller's angle with the object's real rotation. The second turns the turntable directly
// and tests the corners of each mesh's world bounds against the camera's frustum.
TEST_F(ShowroomDragTest, ADragTurnsTheTurntableAndItSettles) {
    LoadMenu();
    Run(0.5);
    engine::Object* drag = engine_->FindObject("ShowroomDrag");
    ASSERT_TRUE(drag);
    auto* turn = drag->GetComponent<RotationController>();
    ASSERT_TRUE(turn);
    EXPECT_FLOAT_EQ(turn->rotationX, 0);
    hands_.PointerDown({900, 500}, 0);
    Frame();
    hands_.PointerMove({1100, 500}, 0);  // right
    Frame();
    Run(1);
    const float turned = turn->rotationX;
    EXPECT_GT(turned, 20) << "a 200-pixel swipe turns it well round";
    // The finger is still down but not moving, so another second may add no more than half a
    // degree.
    Run(1);
    EXPECT_NEAR(turn->rotationX, turned, 0.5f) << "a finger held still lets it settle";
    EXPECT_FLOAT_EQ(turn->rotationY, 0) << "round the vertical axis only";
    hands_.PointerUp({1100, 500}, 0);
    Frame();
    const float yaw = engine::EulerFromQuat(drag->LocalRotation()).y;
    // The remainder folds the difference into -180 to 180, so a yaw of 10 and a rotationX of 370
    // count as equal.
    EXPECT_NEAR(std::remainder(yaw - turn->rotationX, 360.0f), 0, 0.5f);
}

// The smallest and the largest vehicle of the shipped catalogue stay whole on the screen at
// every turn of the turntable, and the small one keeps the camera poses as they are.
TEST_F(ShowroomDragTest, TheCameraFramesTheWholeVehicleAtEveryTurn) {
    struct Case {
        int vehicle;  // of the rally set
        bool keepsPose;
    };
    for (const Case c : {Case{2, true}, Case{6, false}}) {
        SetUp();
        GameData::SetVehicleNo(c.vehicle);
        LoadMenu();
        OpenVehiclePage();
        Run(1);
        engine::Object& model = *M().rallyCars[static_cast<std::size_t>(c.vehicle)];
        ASSERT_TRUE(model.ActiveSelf());
        engine::Camera* cam = engine::Camera::Main();
        ASSERT_TRUE(cam);
        const float spotDistance =
            glm::length(cam->GetObject().Position() - engine::Vec3(0.2f, 1.48f, 0.69f));
        if (c.keepsPose) {
            // The offset is about 7.54 long; a small vehicle must leave the camera at that
            // distance.
            EXPECT_NEAR(spotDistance, glm::length(engine::Vec3(0, 1.92f, -7.29f)), 0.01f);
        }
        engine::Object* turntable = engine_->FindObject("Turntable");
        ASSERT_TRUE(turntable);
        for (float aspect : {16.0f / 9.0f, 4.0f / 3.0f}) {
            cam->aspect = aspect;
            // Twelve steps of 30 degrees, 0 to 330, cover a full turn.
            for (int step = 0; step < 12; ++step) {
                turntable->SetLocalEulerAngles({0, step * 30.0f, 0});
                Frame();
                const auto frustum =
                    engine::Frustum::FromMatrix(cam->ProjectionMatrix() * cam->ViewMatrix());
                for (const auto* part : model.GetComponentsInChildren<engine::MeshRenderer>()) {
                    const engine::Bounds b = part->WorldBounds();
                    // The three bits of k choose min or max on each axis: k = 5 gives max.x,
                    // min.y, max.z.
                    for (int k = 0; k < 8; ++k) {
                        const engine::Vec3 p(k & 1 ? b.max.x : b.min.x, k & 2 ? b.max.y : b.min.y,
                                             k & 4 ? b.max.z : b.min.z);
                        ASSERT_TRUE(frustum.Contains(p))
                            << "vehicle " << c.vehicle << " part " << part->GetObject().Path()
                            << " at " << step * 30 << " degrees, aspect " << aspect;
                    }
                }
            }
        }
        TearDown();
    }
}

}  // namespace
}  // namespace game
