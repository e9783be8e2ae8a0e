// Dragging anywhere on the menu turns the showroom's turntable round the vehicle.
#include "game/vehicle/rotation_controller.h"
#include "tests/game/menu/menu_fixture.h"

namespace game {
namespace {

using ShowroomDragTest = testing::MenuFixture;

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
    Run(1);
    EXPECT_NEAR(turn->rotationX, turned, 0.5f) << "a finger held still lets it settle";
    EXPECT_FLOAT_EQ(turn->rotationY, 0) << "round the vertical axis only";
    hands_.PointerUp({1100, 500}, 0);
    Frame();
    const float yaw = engine::EulerFromQuat(drag->LocalRotation()).y;
    EXPECT_NEAR(std::remainder(yaw - turn->rotationX, 360.0f), 0, 0.5f);
}

}  // namespace
}  // namespace game
