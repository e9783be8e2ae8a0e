#pragma once

#include "sdk/drive/driver_input.h"

namespace sdk::drive {

// What the keyboard and a gamepad ask of a vehicle in this frame: W / Up or the right trigger
// gas, S / Down or the left trigger brake, A / Left and D / Right or the left stick steer, Space
// or A the handbrake, Shift or X the boost. The keyboard controller type drives with these; the
// game may add them to other controls.
using KeyboardInputs = DriveControls;

// The inputs now. Without steerKeys only the stick steers (the keys may be doing something else,
// such as tipping a phone that is not there).
KeyboardInputs ReadKeyboardInputs(bool steerKeys = true);

}  // namespace sdk::drive
