// Drives the solution path of levels with every vehicle of the catalogue, headless, and prints
// one line per level and vehicle: level, set, vehicle number, name, style, level time, seconds
// to the end of the path (or what stopped it). tools/level_table.py turns the lines into the
// table of level times in docs/. `--levels DIR` drives the level files of another folder;
// `--heights LEVEL X Z ...` prints the ground's height at each point instead (0 without relief).
//
//     level_figures 6 7 8
//     level_figures --levels tests/levels 1 2
//     level_figures --levels tests/levels --heights 1 0 0 10 40
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "content/level_data.h"
#include "content/vehicle_catalogue.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "game/play/autopilot.h"
#include "game/play/game_manager.h"
#include "game/progress/game_data.h"
#include "game/scenes/scenes.h"

namespace {

const char* StyleName(game::VehicleStyle s) {
    static const char* kNames[] = {"jeep", "buggy", "pickup", "truck", "van", "coupe"};
    return kNames[static_cast<int>(s)];
}

std::string Where(game::GameManager& gm) {
    if (!gm.player.Alive()) return "?";
    const engine::Vec3 p = gm.player->Position();
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.0f, %.1f, %.0f)", p.x, p.y, p.z);
    return buf;
}

// Seconds from the start of the countdown to the stop at the end of the path; negative with a
// reason when the drive did not get there.
double Drive(int level, int carMode, int vehicle, std::string& why, double& limit) {
    engine::Prefs::Use(nullptr);
    game::GameData::ResetStaticsForTests();
    game::GameData::SetLevel(level);
    game::GameData::SetVehicleNo(vehicle);
    game::GameData::SetCarMode(carMode);
    engine::Engine engine;
    game::RegisterScenes(engine);
    engine.LoadSceneNow(game::kInGameSceneIndex);
    game::GameManager* gm = game::GameManager::instance.Get();
    for (int i = 0; i < 3; ++i)
        engine.Frame(1.0 / 60);
    const game::LevelData* data = game::LevelLibrary::Get().Level(level);
    if (!gm || !data || gm->shownLevel != level) {
        why = "no content";
        return -1;
    }
    limit = gm->levelTime;
    auto& pilot = gm->player->AddComponent<game::Autopilot>();
    pilot.FollowSolution(*data);
    const double start = gm->_startTime;
    for (int i = 0; i < 60 * 400; ++i) {
        if (pilot.Done()) {
            // A brush with a wall at the very end shows its page a moment later.
            const double seconds = engine::Time::GameTime() - start;
            for (int k = 0; k < 60 && !gm->crashCollider.Alive(); ++k)
                engine.Frame(1.0 / 60);
            if (!gm->crashCollider.Alive()) return seconds;
            why = "crash into " + gm->crashCollider->name + " at " + Where(*gm);
            return -1;
        }
        if (gm->isPageThere) {
            // A finish line on the way completes the level there.
            if (data->finish && !gm->crashCollider.Alive()) return engine::Time::GameTime() - start;
            why = gm->crashCollider.Alive() ? "crash into " + gm->crashCollider->name : "page";
            why += " at " + Where(*gm);
            return -1;
        }
        engine.Frame(1.0 / 60);
    }
    why = "stuck at " + Where(*gm);
    return -1;
}

}  // namespace

// The ground's height at each x, z of the level's file.
int PrintHeights(int level, int argc, char** argv, int first) {
    const game::LevelData* data = game::LevelLibrary::Get().Level(level);
    if (!data || (argc - first) % 2 != 0) {
        std::fprintf(stderr, "level_figures: --heights takes a level and pairs of x z\n");
        return 2;
    }
    for (int a = first; a + 1 < argc; a += 2) {
        const float x = std::strtof(argv[a], nullptr), z = std::strtof(argv[a + 1], nullptr);
        const float h = data->terrain ? data->terrain->heights->HeightAt(x, z) : 0.0f;
        std::printf("%g\t%g\t%.4f\n", x, z, h);
    }
    return 0;
}

int main(int argc, char** argv) {
    int first = 1;
    if (argc > 2 && std::string(argv[1]) == "--levels") {
        const game::LevelLibrary lib = game::LevelLibrary::Load(argv[2]);
        for (const std::string& e : lib.Errors())
            std::fprintf(stderr, "level_figures: %s\n", e.c_str());
        game::LevelLibrary::Use(std::make_shared<const game::LevelLibrary>(lib));
        first = 3;
    }
    if (argc > first + 1 && std::string(argv[first]) == "--heights")
        return PrintHeights(std::atoi(argv[first + 1]), argc, argv, first + 2);
    if (argc <= first) {
        std::fprintf(stderr, "usage: level_figures [--levels DIR] LEVEL...\n");
        return 2;
    }
    const game::VehicleCatalogue& cat = game::VehicleCatalogue::Get();
    for (int a = first; a < argc; ++a) {
        char* end = nullptr;
        const long level = std::strtol(argv[a], &end, 10);
        if (*end != '\0' || level < 1 || level > 99) {
            std::fprintf(stderr, "level_figures: \"%s\" is not a level number\n", argv[a]);
            return 2;
        }
        const game::LevelData* data = game::LevelLibrary::Get().Level(static_cast<int>(level));
        for (int mode = 1; mode <= 2; ++mode) {
            const auto& set = cat.Set(mode);
            for (std::size_t v = 0; v < set.size(); ++v) {
                std::string why;
                double limit = 0;
                const double s =
                    Drive(static_cast<int>(level), mode, static_cast<int>(v + 1), why, limit);
                game::GameData::SetLevel(static_cast<int>(level));
                std::printf("%ld\t%s\t%zu\t%s\t%s\t%s\t%.0f\t%.1f\t%s\n", level,
                            mode == 1 ? "rally" : "retro", v + 1, set[v].name.c_str(),
                            StyleName(set[v].style), data ? data->title.c_str() : "-", limit, s,
                            why.c_str());
                std::fflush(stdout);
            }
        }
    }
    return 0;
}
