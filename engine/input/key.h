#pragma once

#include <optional>
#include <string_view>

namespace engine {

// Keyboard keys. The Android back key arrives as Escape (the backend maps it).
enum class Key {
    None,
    // clang-format off
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Left, Right, Up, Down,
    Space, Enter, Escape, Tab, Backspace,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    // clang-format on
    Count
};

inline constexpr int kKeyCount = static_cast<int>(Key::Count);

// A key by the name scenarios use, case-insensitive: "W", "5", "Left", "Space", "Enter",
// "Escape", "Tab", "Shift", "Ctrl", "F1"; a few aliases ("Return", "Esc", "Back", "UpArrow",
// "Alpha5", "LeftShift") are accepted too. None for an unknown name.
std::optional<Key> KeyFromName(std::string_view name);

// The canonical name of a key ("W", "5", "Left", "Escape", ...); "None" for Key::None.
std::string_view KeyName(Key key);

}  // namespace engine
