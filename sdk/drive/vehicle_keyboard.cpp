#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "sdk/drive/drive_settings.h"
#include "sdk/drive/keyboard_inputs.h"
#include "sdk/drive/vehicle_controller.h"

namespace sdk::drive {

using engine::Input;
using engine::Key;

KeyboardInputs ReadKeyboardInputs(bool steerKeys) {
    const auto key = [](Key a, Key b) {
        return Input::GetKey(a) || Input::GetKey(b) ? 1.0f : 0.0f;
    };
    using engine::GamepadAxis;
    using engine::GamepadButton;
    KeyboardInputs in;
    in.gas = std::max(key(Key::W, Key::Up), Input::GetGamepadAxis(GamepadAxis::RightTrigger));
    in.brake = std::max(key(Key::S, Key::Down), Input::GetGamepadAxis(GamepadAxis::LeftTrigger));
    const float keys = steerKeys ? key(Key::D, Key::Right) - key(Key::A, Key::Left) : 0.0f;
    const float stick = Input::GetGamepadAxis(GamepadAxis::LeftX);
    // The stick's dead zone is the input backend's, rescaled from its edge: a small push steers a
    // little, as fine corrections need.
    in.steer = std::clamp(keys + stick, -1.0f, 1.0f);
    in.handbrake =
        Input::GetKey(Key::Space) || Input::GetGamepadButton(GamepadButton::A) ? 1.0f : 0.0f;
    in.boost = key(Key::LeftShift, Key::RightShift) > 0 || Input::GetGamepadButton(GamepadButton::X)
                   ? VehicleController::kMaxBoost
                   : 1.0f;
    return in;
}

// Keyboard controller type: the vehicle reads the keys and the pad into their slot itself, while
// the player may control it. Once the type is another, its reading is let go (the game reads the
// keys and pad beside its panel then).
void VehicleController::ReadKeyboard() {
    const bool keyboard = DriveSettings::Instance().controllerType == ControllerType::Keyboard;
    if (keyboard && canControl && !externalController) {
        driverInput.Set(InputSource::KeysAndPad, ReadKeyboardInputs());
        readsKeys_ = true;
    } else if (!keyboard && readsKeys_) {
        driverInput.Clear(InputSource::KeysAndPad);
        readsKeys_ = false;
    }
}

}  // namespace sdk::drive
