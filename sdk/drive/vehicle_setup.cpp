/*
 * Each preset is returned by value, so a caller can change its copy freely. The truck and the
 * sporty car start from the struct's defaults, which are the compact car, and overwrite nearly all
 * of them. A field they leave out, as boostTopSpeedGain is here, keeps the compact car's value.
 */
#include "sdk/drive/vehicle_setup.h"

namespace sdk::drive {

VehicleSetup VehicleSetup::Compact() {
    return VehicleSetup{};
}

VehicleSetup VehicleSetup::Truck() {
    VehicleSetup s;
    s.name = "truck";
    s.bodySize = {2.4f, 2.9f, 8.5f};
    s.groundClearance = 0.45f;
    s.mass = 7000;
    s.centerOfMassHeight = 1.0f;
    s.wheelbase = 5.4f;
    s.trackWidth = 2.0f;
    s.wheelRadius = 0.52f;
    s.wheelWidth = 0.35f;
    s.suspensionRestLength = 0.4f;
    s.suspensionTravel = 0.2f;
    s.suspensionFrequency = 1.4f;
    s.suspensionDamping = 0.5f;
    s.drive = DriveWheels::Rear;
    // Shared by the two rear wheels, 10500 N each; 21000 N on 7000 kg gives 3 m/s^2 at full
    // throttle before the top-speed fade.
    s.engineForce = 21000;
    s.brakeForce = 70000;
    s.handbrakeForce = 52000;
    s.topSpeedKmh = 80;
    s.reverseTopSpeedKmh = 12;
    s.maxSteerAngle = 32;
    s.highSpeedSteerFactor = 0.4f;
    s.steerSpeed = 140;
    s.tireGrip = 1.4f;
    s.rollInfluence = 0.08f;
    return s;
}

VehicleSetup VehicleSetup::Sporty() {
    VehicleSetup s;
    s.name = "sporty";
    s.bodySize = {1.85f, 1.25f, 4.3f};
    s.groundClearance = 0.2f;
    s.mass = 1250;
    s.centerOfMassHeight = 0.42f;
    s.wheelbase = 2.6f;
    s.trackWidth = 1.6f;
    s.wheelRadius = 0.33f;
    s.wheelWidth = 0.26f;
    s.suspensionRestLength = 0.22f;
    s.suspensionTravel = 0.14f;
    s.suspensionFrequency = 2.2f;
    s.suspensionDamping = 0.55f;
    s.drive = DriveWheels::Rear;
    // 10000 N on 1250 kg gives 8 m/s^2.
    s.engineForce = 10000;
    s.brakeForce = 16000;
    s.handbrakeForce = 10000;
    s.topSpeedKmh = 160;
    s.reverseTopSpeedKmh = 20;
    s.maxSteerAngle = 34;
    s.highSpeedSteerFactor = 0.22f;
    s.steerSpeed = 260;
    s.tireGrip = 1.8f;
    s.rollInfluence = 0.1f;
    return s;
}

}  // namespace sdk::drive
