#pragma once

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace app {

// The game state as JSON, for --dump-state and the scenario command "dump":
// {"scene", "time", "frame", "prefs": {KEY: {"form", "value"}}, "survivors": [...], ...}.
// Subsystems add sections; a section that does not apply right now returns nullopt.
class StateDump {
  public:
    using Section = std::function<std::optional<nlohmann::json>()>;
    static void AddSection(std::string name, Section section);
    static nlohmann::json Build();
    // Build() as indented text; bytes that are not UTF-8 (a hand-edited save) become U+FFFD.
    static std::string Text();
};

}  // namespace app
