// The driving aids in the state dump.
#include "app/aids_subsystem.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "app/state_dump.h"
#include "engine/core/engine.h"
#include "game/play/course_map.h"
#include "game/play/parking_aids.h"

namespace app {
namespace {

// A missing gap is written as null, so the key stays and cannot be mistaken for a gap of 0.
nlohmann::json Gap(const std::optional<float>& gap) {
    return gap ? nlohmann::json(*gap) : nlohmann::json();
}

std::optional<nlohmann::json> AidsSection() {
    // Asked first, as the lookups below go through the engine. Without an engine or driving aids
    // there is no section at all.
    if (!engine::Engine::HasCurrent()) return std::nullopt;
    const auto* aids = engine::Game().FindObjectOfType<game::ParkingAids>(true);
    if (!aids) return std::nullopt;
    nlohmann::json j;
    j["sensors"] = {
        {"on", aids->sensorsOn},           {"front", Gap(aids->gaps.front)},
        {"rear", Gap(aids->gaps.rear)},    {"beep", game::parking_sensors::Name(aids->beep.mode)},
        {"interval", aids->beep.interval}, {"beeps", aids->beepsPlayed}};
    j["guide"] = {{"state", game::ParkingAids::Name(aids->guide)},
                  {"bayDistance", aids->bayDistance}};
    // The HUD's map: where its marks stand, as shares of its picture ((0, 0) its bottom left).
    if (const auto* map = engine::Game().FindObjectOfType<game::CourseMap>(true)) {
        // Left out when there is no map object; a map that exists but is hidden is still written,
        // with shown false.
        j["map"] = {{"shown", map->shown},
                    {"level", map->level},
                    {"vehicle", {map->vehicleAt.x, map->vehicleAt.y}},
                    {"heading", map->vehicleHeading},
                    {"bay", {map->bayAt.x, map->bayAt.y}},
                    {"way", map->wayShown}};
    }
    return j;
}

}  // namespace

// Passes the function itself, so the aids are looked up when the section is built, not at
// registration.
void RegisterAidsSubsystem() {
    StateDump::AddSection("aids", AidsSection);
}

}  // namespace app
