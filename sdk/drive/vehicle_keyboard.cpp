#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "sdk/drive/vehicle_controller.h"

namespace sdk::drive {

using engine::Input;
using engine::Key;

// Keyboard controller type: W / Up gas, S / Down brake, A / Left and D / Right steer, Space
// handbrake, Shift boost; a gamepad's triggers, left stick, A and X do the same.
void VehicleController::ReadKeyboard() {
    const auto key = [](Key a, Key b) {
        return Input::GetKey(a) || Input::GetKey(b) ? 1.0f : 0.0f;
    };
    using engine::GamepadAxis;
    using engine::GamepadButton;
    gasInput = std::max(key(Key::W, Key::Up), Input::GetGamepadAxis(GamepadAxis::RightTrigger));
    brakeInput = std::max(key(Key::S, Key::Down), Input::GetGamepadAxis(GamepadAxis::LeftTrigger));
    const float keys = key(Key::D, Key::Right) - key(Key::A, Key::Left);
    const float stick = Input::GetGamepadAxis(GamepadAxis::LeftX);
    steerInput = std::clamp(keys + (std::abs(stick) > 0.1f ? stick : 0.0f), -1.0f, 1.0f);
    handbrakeInput =
        Input::GetKey(Key::Space) || Input::GetGamepadButton(GamepadButton::A) ? 1.0f : 0.0f;
    boostInput =
        key(Key::LeftShift, Key::RightShift) > 0 || Input::GetGamepadButton(GamepadButton::X)
            ? kMaxBoost
            : 1.0f;
}

}  // namespace sdk::drive
