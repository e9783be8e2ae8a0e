#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The few gamepad controls the game reads. Sticks run from -1 to 1 (y up), triggers 0 to 1.
enum class GamepadAxis { LeftX, LeftY, LeftTrigger, RightTrigger, Count };
enum class GamepadButton {
    A,
    B,
    X,
    Y,
    Start,
    Back,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    LeftShoulder,
    RightShoulder,
    Count
};

// The device the player touched last: what the on-screen button prompts speak of.
// Touch is a finger on the screen, Pointer the mouse: a phone held in the hand has no keys to
// name in a prompt.
enum class InputDevice { Keyboard, Pointer, Touch, Gamepad };

// Names as scenarios and prompts write them: "A", "B", "X", "Y", "Start", "Back", "Up", "Down",
// "Left", "Right", "LB", "RB"; axes "LeftX", "LeftY", "LT", "RT".
std::string_view GamepadButtonName(GamepadButton button);
std::optional<GamepadButton> GamepadButtonFromName(std::string_view name);
std::optional<GamepadAxis> GamepadAxisFromName(std::string_view name);

inline constexpr int kGamepadAxisCount = static_cast<int>(GamepadAxis::Count);
inline constexpr int kGamepadButtonCount = static_cast<int>(GamepadButton::Count);

}  // namespace engine
