// The "runs" state-dump section.
#include "app/runs_subsystem.h"

#include <nlohmann/json.hpp>

#include "app/state_dump.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "game/play/game_manager.h"
#include "game/play/run_director.h"
#include "game/play/run_playback.h"
#include "game/progress/game_data.h"
#include "game/progress/run_store.h"

namespace app {
namespace {

// Without a run attached, "steps" is 0 and the other fields are still written.
nlohmann::json PlaybackJson(const game::RunPlayback& p) {
    const engine::Vec3 at = p.GetObject().Position();
    return {{"step", p.Step()},         {"steps", p.run ? p.run->poses.size() : 0},
            {"speed", p.speed},         {"paused", p.paused},
            {"finished", p.Finished()}, {"position", {{"x", at.x}, {"y", at.y}, {"z", at.z}}}};
}

// The section depends on the run director alone, not on the scene's name.
std::optional<nlohmann::json> RunsSection() {
    if (!engine::Engine::HasCurrent()) return std::nullopt;
    const game::RunDirector* runs = game::RunDirector::instance.Get();
    if (!runs) return std::nullopt;
    nlohmann::json j;
    j["recordedSteps"] = runs->Recorded().size();
    // Null is stored first, so the key is present even when nothing is playing; "replay" works the
    // same way.
    j["ghost"] = nullptr;
    if (const game::RunPlayback* ghost = runs->Ghost()) j["ghost"] = PlaybackJson(*ghost);
    j["replay"] = nullptr;
    if (const game::RunPlayback* replay = runs->ReplayModel()) j["replay"] = PlaybackJson(*replay);
    // "record" has three outcomes: no key without a game manager, null when the level has no
    // record in the current mode, and otherwise the stored values.
    if (const game::GameManager* gm = game::GameManager::instance.Get()) {
        const game::LevelRecord r =
            game::RunStore::Record(game::GameData::currentMode(), gm->PlayedLevel());
        j["record"] = nullptr;
        if (r.set) j["record"] = {{"score", r.score}, {"timeMs", r.timeMs}, {"stars", r.stars}};
    }
    // These flags are written whether or not a record exists, so the key is present in each "runs"
    // section.
    const game::RecordNews& news = runs->News();
    j["newRecord"] = {{"score", news.score}, {"time", news.time}, {"stars", news.stars}};
    return j;
}

}  // namespace

void RegisterRunsSubsystem() {
    // Registers only the function; the values are read when it is called for a dump.
    StateDump::AddSection("runs", RunsSection);
}

}  // namespace app
