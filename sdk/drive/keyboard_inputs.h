#pragma once

namespace sdk::drive {

// What the keyboard and a gamepad ask of a vehicle in this frame: W / Up or the right trigger
// gas, S / Down or the left trigger brake, A / Left and D / Right or the left stick steer, Space
// or A the handbrake, Shift or X the boost. The keyboard controller type drives with these; the
// game may add them to other controls.
struct KeyboardInputs {
    float gas = 0;
    float brake = 0;
    float steer = 0;  // -1 .. 1, the keys and the stick together
    float handbrake = 0;
    float boost = 1;  // 1, or the most boost while a boost key is held
};

// The inputs now. Without steerKeys only the stick steers (the keys may be doing something else,
// such as tipping a phone that is not there).
KeyboardInputs ReadKeyboardInputs(bool steerKeys = true);

}  // namespace sdk::drive
