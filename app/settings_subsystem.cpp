// The player's settings in the state dump.
#include "app/settings_subsystem.h"

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/state_dump.h"
#include "engine/core/engine.h"
#include "game/progress/game_settings.h"

namespace app {
namespace {

using game::GameSettings;
using game::Setting;

nlohmann::json ValueOf(const Setting& s) {
    switch (s.form) {
        case Setting::Form::Flag:
            return GameSettings::Flag(s);
        case Setting::Form::Choice:
            // The setting holds an index into its choices; the dump shows that choice's stored
            // text instead.
            return std::string(s.choices[static_cast<std::size_t>(GameSettings::Choice(s))].stored);
        case Setting::Form::Number:
            // Leaves the switch for the return below, so the function ends in a value whatever the
            // form.
            break;
    }
    return GameSettings::Number(s);
}

// "steering": 1.25, "camera": "chaseFar", "sensors": true, ...
std::optional<nlohmann::json> SettingsSection() {
    if (!engine::Engine::HasCurrent()) return std::nullopt;
    // Made an object at once: a default json value is null, and an empty table would dump as null.
    nlohmann::json j = nlohmann::json::object();
    // The name is what follows the key's last dot: "a.b.music" gives "music". Without a dot,
    // rfind's npos plus 1 wraps to 0 and the whole key is used.
    for (const Setting& s : GameSettings::All())
        j[std::string(s.key.substr(s.key.rfind('.') + 1))] = ValueOf(s);
    return j;
}

}  // namespace

void RegisterSettingsSubsystem() {
    StateDump::AddSection("settings", SettingsSection);
}

}  // namespace app
