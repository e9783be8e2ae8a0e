#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/signal.h"
#include "engine/physics/physics_world.h"
#include "sdk/drive/driver_input.h"
#include "sdk/drive/vehicle_setup.h"

class btRaycastVehicle;
struct btVehicleRaycaster;

namespace engine {
class Rigidbody;
class BoxCollider;
}  // namespace engine

namespace sdk::drive {

// One wheel as the renderer draws it, in the vehicle object's local space.
struct WheelState {
    engine::Vec3 localPosition{0};           // wheel centre, suspension included
    engine::Quat localRotation{1, 0, 0, 0};  // steer about +Y, then spin about the axle (+X)
    float spinAngle = 0;                     // degrees rolled; grows while rolling forward
    float steerAngle = 0;                    // degrees; positive turns right
    float radius = 0;
    float width = 0;
    bool grounded = false;
    // Where the wheel's ray meets the ground and the ground's normal there, in world space (kept
    // from the last contact while in the air), and how far the tyre slides: 0 while it grips,
    // towards 1 as the force asked of it passes what the ground holds.
    engine::Vec3 contactPoint{0};
    engine::Vec3 contactNormal{0, 1, 0};
    float skid = 0;
    bool front = false;
    bool left = false;
};

// The per-vehicle controller, on Bullet's raycast vehicle. Put it on the vehicle's root object
// and call ApplySetup; it adds a Rigidbody and the body collider, a child object named "colBody"
// with a box of the vehicle's body size, when they are missing.
//
// Driving is arcade style: gas drives in the current direction and brake brakes; braking down to
// a standstill and holding the brake there for 0.3 s engages reverse, in which the brake pedal
// drives backwards (up to the reverse top speed) and gas brakes; gas held at a standstill as long
// engages forward again. Until then the vehicle stands held, so a pedal kept a moment too long
// after a stop does not roll it the other way. With no pedal pressed at walking pace the vehicle
// is held still (no creeping, on slopes too), and so it is with the handbrake.
class VehicleController : public engine::Component {
  public:
    VehicleController();
    ~VehicleController() override;

    // What the driver asks of the vehicle: each source (the game's panel, the keys and pad, an
    // autopilot, a scenario) writes its own slot, and the vehicle combines them before every
    // physics step. With the keyboard controller type the vehicle reads the keys and the pad
    // into their slot itself.
    DriverInput driverInput;
    // The inputs the next physics step drives with: the slots combined now.
    DriveControls Inputs() const { return driverInput.Combined(); }
    // May the player control this vehicle now? When not, the pedals and steering count as
    // released.
    bool canControl = true;
    // Driven by the computer: the keyboard is never read for it.
    bool externalController = false;

    static constexpr float kMaxBoost = 2.5f;

    void ApplySetup(const VehicleSetup& setup);
    const VehicleSetup& Setup() const { return setup_; }

    float Speed() const { return std::abs(forwardSpeed_) * 3.6f; }  // km/h
    float ForwardSpeed() const { return forwardSpeed_ * 3.6f; }     // km/h, negative backwards
    int Direction() const { return direction_; }                    // 1 forward, -1 reverse
    float EngineRpm() const { return rpm_; }                        // 0 idle .. 1 red line
    float SteerAngle() const { return steerAngle_; }                // degrees, front wheels
    bool Holding() const { return holding_; }                       // held still at a standstill
    const std::vector<WheelState>& Wheels() const { return wheels_; }
    engine::Rigidbody* Body() const;

    // The player-vehicle-spawned event: raised with every vehicle when it starts; listeners tell
    // the player's vehicles from computer-driven ones by externalController.
    static engine::Signal<VehicleController&> onPlayerVehicleSpawned;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Start() override;
    void Update() override;

    // Inside each physics step while enabled: the inputs go to the wheels before it, the wheels'
    // state is read back after it.
    void BeforePhysicsStep(float dt);
    void AfterPhysicsStep(float dt);

  private:
    void EnsureParts();
    bool EnsureVehicle();
    void DropVehicle();
    void ReadKeyboard();
    void Drive(float dt);
    void HoldStill(float dt);
    void UpdateWheels();

    VehicleSetup setup_;
    engine::Ref<engine::Rigidbody> body_;
    engine::PhysicsWorld* world_ = nullptr;
    engine::Connection beforeStep_, afterStep_;  // while enabled
    std::unique_ptr<btVehicleRaycaster> raycaster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
    const void* vehicleChassis_ = nullptr;  // the Bullet body the vehicle was built on
    std::vector<WheelState> wheels_;
    float forwardSpeed_ = 0;  // m/s
    int direction_ = 1;
    float turnHeld_ = 0;  // seconds the pedal that turns the direction has been held at a stop
    float steerAngle_ = 0;
    float rpm_ = 0.15f;
    bool holding_ = false;
    float throttle_ = 0;      // the pedal that drives, this step
    bool readsKeys_ = false;  // the keys and pad slot holds the vehicle's own reading
    float suspensionSag_ = 0;
};

}  // namespace sdk::drive
