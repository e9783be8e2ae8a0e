#pragma once

#include <string>

#include "engine/core/math.h"

namespace sdk::drive {

enum class DriveWheels { Front, Rear, All };

// What a vehicle is made of and how it drives. Lengths in metres, forces in newtons, angles in
// degrees. The vehicle's object origin is on the ground, under the middle of the body, with the
// body facing +Z; the wheels stand at ±wheelbase/2 along Z and ±trackWidth/2 along X.
struct VehicleSetup {
    std::string name = "compact";

    // The body box (x width, y height, z length), its bottom groundClearance above the ground.
    // It is the vehicle's collision shape and what the renderer draws.
    engine::Vec3 bodySize{1.75f, 1.45f, 4.0f};
    float groundClearance = 0.32f;
    float mass = 1200;
    float centerOfMassHeight = 0.55f;  // above the ground

    float wheelbase = 2.5f;
    float trackWidth = 1.5f;
    float wheelRadius = 0.34f;
    float wheelWidth = 0.22f;

    // Suspension: natural frequency (Hz) and damping ratio of the loaded springs, travel each
    // way from rest.
    float suspensionRestLength = 0.3f;
    float suspensionTravel = 0.18f;
    float suspensionFrequency = 1.7f;
    float suspensionDamping = 0.45f;

    DriveWheels drive = DriveWheels::All;
    float engineForce = 6500;     // at the driven wheels together
    float brakeForce = 13000;     // all wheels together
    float handbrakeForce = 9000;  // rear wheels together
    float topSpeedKmh = 110;
    float reverseTopSpeedKmh = 18;

    float maxSteerAngle = 36;
    // Share of the steering lock left at top speed; the lock falls linearly from standstill.
    float highSpeedSteerFactor = 0.3f;
    float steerSpeed = 220;  // degrees per second the front wheels turn at most

    float tireGrip = 1.6f;        // friction of the tyres
    float rollInfluence = 0.12f;  // 0: no body roll from cornering forces, 1: full
    // Full boost multiplies the engine force by the boost input and raises the top speed by this
    // share.
    float boostTopSpeedGain = 0.15f;

    static VehicleSetup Compact();
    static VehicleSetup Truck();
    static VehicleSetup Sporty();
};

}  // namespace sdk::drive
