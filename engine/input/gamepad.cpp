/*
 * Maps gamepad buttons and axes to their short text names and back, using the enum value as the
 * index into constant tables.
 */
#include "engine/input/gamepad.h"

#include <array>

namespace engine {
namespace {

// Must keep the order of GamepadButton: index 6 is DpadUp, hence "Up".
constexpr std::array<std::string_view, kGamepadButtonCount> kButtonNames{
    "A", "B", "X", "Y", "Start", "Back", "Up", "Down", "Left", "Right", "LB", "RB"};
constexpr std::array<std::string_view, kGamepadAxisCount> kAxisNames{"LeftX", "LeftY", "LT", "RT"};

}  // namespace

std::string_view GamepadButtonName(GamepadButton button) {
    const auto i = static_cast<std::size_t>(button);
    // Count and other values outside the table give an empty name.
    return i < kButtonNames.size() ? kButtonNames[i] : std::string_view();
}

std::optional<GamepadButton> GamepadButtonFromName(std::string_view name) {
    // The match is exact and case-sensitive; an unknown name gives nullopt.
    for (std::size_t i = 0; i < kButtonNames.size(); ++i) {
        if (kButtonNames[i] == name) return static_cast<GamepadButton>(i);
    }
    return std::nullopt;
}

std::optional<GamepadAxis> GamepadAxisFromName(std::string_view name) {
    for (std::size_t i = 0; i < kAxisNames.size(); ++i) {
        if (kAxisNames[i] == name) return static_cast<GamepadAxis>(i);
    }
    return std::nullopt;
}

}  // namespace engine
