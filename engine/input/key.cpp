/*
 * One table serves both directions, each with a linear search that stops at the first match.
 * KeyFromName compares names without regard to case, and KeyName compares keys, so the order of
 * the table decides which of several names is reported.
 */
#include "engine/input/key.h"

#include <array>
#include <cctype>
#include <string>

namespace engine {
namespace {

// The names view string literals, so what KeyName returns stays valid for the whole run.
struct NamedKey {
    std::string_view name;
    Key key;
};

// Canonical names first: KeyName returns the first entry of a key.
// clang-format off
constexpr NamedKey kNames[] = {
    {"None", Key::None}, {"A", Key::A}, {"B", Key::B}, {"C", Key::C}, {"D", Key::D}, {"E", Key::E},
    {"F", Key::F}, {"G", Key::G}, {"H", Key::H}, {"I", Key::I}, {"J", Key::J}, {"K", Key::K},
    {"L", Key::L}, {"M", Key::M}, {"N", Key::N}, {"O", Key::O}, {"P", Key::P}, {"Q", Key::Q},
    {"R", Key::R}, {"S", Key::S}, {"T", Key::T}, {"U", Key::U}, {"V", Key::V}, {"W", Key::W},
    {"X", Key::X}, {"Y", Key::Y}, {"Z", Key::Z}, {"0", Key::Alpha0}, {"1", Key::Alpha1},
    {"2", Key::Alpha2}, {"3", Key::Alpha3}, {"4", Key::Alpha4}, {"5", Key::Alpha5},
    {"6", Key::Alpha6}, {"7", Key::Alpha7}, {"8", Key::Alpha8}, {"9", Key::Alpha9},
    {"Left", Key::Left}, {"Right", Key::Right}, {"Up", Key::Up}, {"Down", Key::Down},
    {"Space", Key::Space}, {"Enter", Key::Enter}, {"Escape", Key::Escape}, {"Tab", Key::Tab},
    {"Backspace", Key::Backspace}, {"Shift", Key::LeftShift}, {"RightShift", Key::RightShift},
    {"Ctrl", Key::LeftCtrl}, {"RightCtrl", Key::RightCtrl}, {"Alt", Key::LeftAlt},
    {"RightAlt", Key::RightAlt}, {"F1", Key::F1}, {"F2", Key::F2}, {"F3", Key::F3}, {"F4", Key::F4},
    {"F5", Key::F5}, {"F6", Key::F6}, {"F7", Key::F7}, {"F8", Key::F8}, {"F9", Key::F9},
    {"F10", Key::F10}, {"F11", Key::F11}, {"F12", Key::F12},
    // Aliases.
    {"Alpha0", Key::Alpha0}, {"Alpha1", Key::Alpha1}, {"Alpha2", Key::Alpha2},
    {"Alpha3", Key::Alpha3}, {"Alpha4", Key::Alpha4}, {"Alpha5", Key::Alpha5},
    {"Alpha6", Key::Alpha6}, {"Alpha7", Key::Alpha7}, {"Alpha8", Key::Alpha8},
    {"Alpha9", Key::Alpha9}, {"LeftArrow", Key::Left}, {"RightArrow", Key::Right},
    {"UpArrow", Key::Up}, {"DownArrow", Key::Down}, {"Return", Key::Enter}, {"Esc", Key::Escape},
    {"Back", Key::Escape}, {"LeftShift", Key::LeftShift}, {"LeftCtrl", Key::LeftCtrl},
    {"LeftControl", Key::LeftCtrl}, {"Control", Key::LeftCtrl}, {"RightControl", Key::RightCtrl},
    {"LeftAlt", Key::LeftAlt},
};
// clang-format on

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    // Keeps b[i] in range below and stops a prefix from matching: "F1" is not "F10".
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // tolower is undefined for negative values other than EOF, and a plain char may be
        // negative.
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        if (std::tolower(ca) != std::tolower(cb)) return false;
    }
    return true;
}

}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
    // The table holds "None" for KeyName's sake; without this test it would come back as a real
    // key instead of no result.
    if (name.empty() || SameIgnoringCase(name, "None")) return std::nullopt;
    for (const auto& n : kNames) {
        if (SameIgnoringCase(n.name, name)) return n.key;
    }
    return std::nullopt;
}

std::string_view KeyName(Key key) {
    for (const auto& n : kNames) {
        // "esc" and "Back" both give Key::Escape, which comes back as "Escape"; likewise
        // "LeftShift" comes back as "Shift".
        if (n.key == key) return n.name;
    }
    // Reached for a value with no entry, such as Key::Count.
    return "None";
}

}  // namespace engine
