/*
 * Collects the state of the running game into one JSON object and turns it into text. Subsystems
 * add named section functions to a list that lives as long as the program. Build needs a current
 * engine; it writes the common keys first and then calls the sections in the order they were
 * added, so a section named like a common key, such as "scene", replaces that value. Text formats
 * a fresh Build on each call, so nothing is cached.
 */
#include "app/state_dump.h"

#include <vector>

#include "engine/core/engine.h"
#include "engine/prefs/prefs.h"

namespace app {
namespace {
std::vector<std::pair<std::string, StateDump::Section>>& Sections() {
    static std::vector<std::pair<std::string, StateDump::Section>> sections;
    return sections;
}
}  // namespace

// A name added again swaps the function in place: the section keeps its position and is not run
// twice.
void StateDump::AddSection(std::string name, Section section) {
    for (auto& [n, s] : Sections()) {
        if (n == name) {
            s = std::move(section);
            return;
        }
    }
    Sections().emplace_back(std::move(name), std::move(section));
}

nlohmann::json StateDump::Build() {
    nlohmann::json out;
    engine::Engine& e = engine::Engine::Current();
    out["scene"] = e.ActiveScene().name;
    out["time"] = engine::Time::UnscaledTime();
    out["gameTime"] = engine::Time::GameTime();
    out["timeScale"] = engine::Time::TimeScale();
    out["frame"] = engine::Time::FrameCount();
    nlohmann::json prefs = nlohmann::json::object();
    for (const auto& entry : engine::Prefs::Store().Entries()) {
        const bool isInt = entry.form == engine::PrefsStore::Form::Int;
        prefs[entry.key] = {
            {"form", isInt ? "int" : "text"},
            {"value", isInt ? nlohmann::json(entry.intValue) : nlohmann::json(entry.textValue)}};
    }
    out["prefs"] = prefs;
    nlohmann::json survivors = nlohmann::json::array();
    for (const auto& root : e.PersistentRoots()) {
        // Destroyed roots can still be in the list, and they are left out.
        if (!root->IsDestroyed()) survivors.push_back(root->name);
    }
    out["survivors"] = survivors;
    for (const auto& [name, section] : Sections()) {
        // A section that returns nullopt leaves no key at all, rather than a null.
        if (auto value = section()) out[name] = *value;
    }
    return out;
}

std::string StateDump::Text() {
    // Without the replace handler, dump would throw on text that is not valid UTF-8.
    return Build().dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace app
