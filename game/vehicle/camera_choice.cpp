/*
 * Maps the rig's view and the stored setting onto each other by their integer value, so neither
 * side needs a table. Apply carries the stored view to the rig, and Next carries the rig's new
 * view back to the setting.
 */
#include "game/vehicle/camera_choice.h"

namespace game {

using View = sdk::drive::CameraRig::View;
using CameraView = GameSettings::CameraView;

// Both list the views in the camera button's order.
static_assert(sdk::drive::CameraRig::kViewCount == GameSettings::kCameraViewCount);
// The casts below are right only while equal views have equal numbers; renumbering one of these
// four in a single enum stops the build.
static_assert(static_cast<int>(View::ChaseFar) == static_cast<int>(CameraView::ChaseFar));
static_assert(static_cast<int>(View::TopDown) == static_cast<int>(CameraView::TopDown));
static_assert(static_cast<int>(View::Orbit) == static_cast<int>(CameraView::Orbit));
static_assert(static_cast<int>(View::Driver) == static_cast<int>(CameraView::Driver));

// A number outside the rig's range gives Chase instead of an invalid enum value.
View CameraChoice::ToRig(CameraView view) {
    const int i = static_cast<int>(view);
    return i >= 0 && i < sdk::drive::CameraRig::kViewCount ? static_cast<View>(i) : View::Chase;
}

CameraView CameraChoice::FromRig(View view) {
    const int i = static_cast<int>(view);
    return i >= 0 && i < GameSettings::kCameraViewCount ? static_cast<CameraView>(i)
                                                        : CameraView::ChaseNear;
}

void CameraChoice::Apply(sdk::drive::CameraRig& rig) {
    rig.view = ToRig(GameSettings::Camera());
}

void CameraChoice::Next(sdk::drive::CameraRig& rig) {
    // The rig steps first, because the line after stores the view it has landed on.
    rig.ChangeCamera();
    GameSettings::SetCamera(FromRig(rig.view));
}

}  // namespace game
