#pragma once

namespace engine {

// The few gamepad controls the game reads. Sticks run from -1 to 1 (y up), triggers 0 to 1.
enum class GamepadAxis { LeftX, LeftY, LeftTrigger, RightTrigger, Count };
enum class GamepadButton { A, B, X, Y, Start, Back, Count };

inline constexpr int kGamepadAxisCount = static_cast<int>(GamepadAxis::Count);
inline constexpr int kGamepadButtonCount = static_cast<int>(GamepadButton::Count);

}  // namespace engine
