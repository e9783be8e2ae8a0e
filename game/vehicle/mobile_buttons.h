#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/signal.h"

namespace engine {
class Object;
}

namespace sdk::drive {
struct DriveSettings;
class TouchButton;
class SteeringWheel;
class VehicleController;
}  // namespace sdk::drive

namespace game {

// The on-screen driving panel of the gameplay scene. Every frame it reads the pedals, the
// steering buttons, the steering wheel, the handbrake, the boost and the device's tilt, and
// writes them as one set into the panel's slot of the driver input of every vehicle the player
// may drive (a panel that is switched off lets go of its vehicles). It switches the three
// steering modes (0 buttons, 1 tilt, 2 steering wheel), kept in the flags of the vehicle package's
// global settings, and tells the level controller which mode it applied so that the level lays
// out its brake button and mode buttons.
class MobileButtons : public engine::Component {
  public:
    // The live panel, set when it is created.
    static engine::Ref<MobileButtons> agent;
    // Raised with the mode applied, for the level controller's layout of it (CheckControl),
    // which connects when it wakes. Nothing connected: nothing is laid out.
    static engine::Signal<int> checkControl;

    sdk::drive::DriveSettings* vehicleSettings = nullptr;  // fetched on first use
    std::vector<engine::Ref<sdk::drive::VehicleController>> carControllers;
    engine::Ref<sdk::drive::TouchButton> gasButton, brakeButton, leftButton, rightButton;
    engine::Ref<sdk::drive::SteeringWheel> steeringWheel;
    engine::Ref<sdk::drive::TouchButton> handbrakeButton, NOSButton;
    engine::Ref<engine::Object> gearButton;
    float gasInput = 0, brakeInput = 0, leftInput = 0, rightInput = 0, handbrakeInput = 0;
    float steeringWheelInput = 0;
    float gyroInput = 0;
    float NOSInput = 1;
    engine::Vec3 orgBrakeButtonPos{0, 0, 0};  // canvas units, the brake button's place at start

    void ChangeController(int index);
    void ChangeCamera();
    void CheckControls();
    void GetVehicles();
    // Shows and runs the panel for the mobile controller type, hides and stops it for any other
    // (at the start, and when the player changes the controls during a level).
    void ApplyControllerType();
    static float GetInput(const engine::Ref<sdk::drive::TouchButton>& control);

    // The steering mode the flags give: 0 buttons, 1 tilt, 2 steering wheel.
    int Mode();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    ENGINE_CALLABLE(MobileButtons, ChangeController, ChangeCamera, CheckControls, GetVehicles)

  private:
    // Where a widget sits in its parent's layout: taken at the start and put back, so that a
    // control goes back to its place also after the window changed size.
    struct Place {
        bool taken = false;
        engine::Vec2 anchorMin{0, 0}, anchorMax{0, 0}, anchoredPosition{0, 0};
        engine::Vec3 localPosition{0, 0, 0};
    };
    static Place TakePlace(engine::Object& widget);
    static void PutBack(engine::Object& widget, const Place& place);

    sdk::drive::DriveSettings& Settings();
    void OnVehicleSpawned(sdk::drive::VehicleController& vehicle);

    engine::Connection spawnLink_;  // connected while the panel is enabled
    Place brakePlace_;
    Place handbrakePlace_;
    bool handbrakeMoved_ = false;
};

}  // namespace game
