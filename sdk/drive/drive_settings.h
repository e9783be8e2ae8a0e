#pragma once

namespace sdk::drive {

// How the player drives: with the keyboard (the vehicle controller reads it itself) or with the
// on-screen driving panel of a phone (the game writes the inputs).
enum class ControllerType { Keyboard, Mobile };

// The package's global settings, one for the whole run: a steering mode chosen in one level is
// still active in the next.
struct DriveSettings {
    ControllerType controllerType = ControllerType::Mobile;
    bool steeringWheelControl = false;  // steer with the on-screen wheel
    bool accelerometerControl = false;  // steer by tilting the phone
    float accelerometerSensitivity = 2.5f;
    // How keenly the player's vehicles steer (0.25 to 2.5, 1 as built): the front wheels turn
    // this much faster, and a part of the full steering input turns them further (a larger
    // sensitivity) or less far (a smaller one); full lock stays full lock. Computer-driven
    // vehicles steer as built.
    float steeringSensitivity = 1;

    static DriveSettings& Instance();
    // Back to the defaults (tests).
    static void Reset() { Instance() = DriveSettings{}; }
};

}  // namespace sdk::drive
