// The camera button's view is remembered across levels and runs.
#include "game/vehicle/camera_choice.h"

#include <gtest/gtest.h>

#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "game/play/parking_aids.h"
#include "tests/game/play/ingame_fixture.h"

namespace game {
namespace {

using View = sdk::drive::CameraRig::View;
using CameraView = GameSettings::CameraView;

// The round trip fails if two views share one rig view, since the way back could then return just
// one of them.
TEST(CameraChoice, EveryViewMapsToTheRigAndBack) {
    for (int i = 0; i < GameSettings::kCameraViewCount; ++i) {
        const auto view = static_cast<CameraView>(i);
        EXPECT_EQ(CameraChoice::FromRig(CameraChoice::ToRig(view)), view);
    }
    // A number outside the enum falls back to the near chase.
    EXPECT_EQ(CameraChoice::ToRig(static_cast<CameraView>(99)), View::Chase);
}

class CameraChoiceLevel : public InGameFixture {
  protected:
    // Looks the rig up on each call, so after a second Load it returns the new level's rig.
    sdk::drive::CameraRig& Rig() { return *engine.FindObjectOfType<sdk::drive::CameraRig>(); }
    void PressCamera() { engine.FindObject("CameraBtn")->GetComponent<engine::Button>()->Click(); }
};

// Starting from the chase, two presses reach the top view and two more the driver's, so the order
// of the button's cycle is fixed here too.
TEST_F(CameraChoiceLevel, TheChosenViewIsStoredAndTheNextLevelStartsInIt) {
    Load(1);
    EXPECT_EQ(Rig().view, View::Chase) << "the near chase on a fresh save";
    PressCamera();
    PressCamera();
    EXPECT_EQ(Rig().view, View::TopDown);
    EXPECT_EQ(engine::Prefs::GetString("tp.settings.camera"), "top");

    Load(2);
    EXPECT_EQ(Rig().view, View::TopDown) << "remembered across levels";
    const auto bay = BayOf(*gm);
    // Both values are dereferenced on the next line, so they are tested first.
    ASSERT_TRUE(bay && Rig().FitCentre());
    EXPECT_NEAR(glm::length(*Rig().FitCentre() - bay->centre), 0, 1e-4f)
        << "the top view fits the bay";
    PressCamera();
    PressCamera();
    EXPECT_EQ(Rig().view, View::Driver);
    EXPECT_EQ(engine::Prefs::GetString("tp.settings.camera"), "driver");
}

TEST_F(CameraChoiceLevel, AStoredViewOfANewRunIsTheFirstViewAndABrokenOneIsTheChase) {
    engine::Prefs::SetString("tp.settings.camera", "orbit");
    Load(1);
    EXPECT_EQ(Rig().view, View::Orbit);
    // An unknown name must not keep the orbit view of the load before.
    engine::Prefs::SetString("tp.settings.camera", "sideways");
    Load(1);
    EXPECT_EQ(Rig().view, View::Chase);
}

}  // namespace
}  // namespace game
