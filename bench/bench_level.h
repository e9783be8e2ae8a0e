#pragma once
// A level of the gameplay scene for the benchmarks that drive one, and the drive along its
// solution path.
#include <functional>

#include "content/level_data.h"
#include "engine/core/engine.h"
#include "engine/prefs/prefs.h"
#include "game/play/autopilot.h"
#include "game/play/game_manager.h"
#include "game/progress/game_data.h"
#include "game/scenes/scenes.h"

namespace bench {

constexpr double kFrame = 1.0 / 60;

// The level loaded with the countdown running, on a fresh in-memory save or on the save the
// benchmark has opened; arrange runs on the fresh progress store before the level loads.
struct BenchLevel {
    enum class Save { InMemory, Current };

    engine::Engine engine;
    game::GameManager* gm = nullptr;

    explicit BenchLevel(int number, Save save = Save::InMemory,
                        const std::function<void()>& arrange = {}) {
        if (save == Save::InMemory) engine::Prefs::Use(nullptr);
        game::GameData::ResetStaticsForTests();
        game::GameData::SetLevel(number);
        if (arrange) arrange();
        game::RegisterScenes(engine);
        engine.LoadSceneNow(game::kInGameSceneIndex);
        gm = game::GameManager::instance.Get();
        for (int i = 0; i < 3; ++i)
            engine.Frame(kFrame);
    }
    // Puts the vehicle back at the start with a fresh autopilot on the solution path.
    game::Autopilot& Drive() {
        if (engine::Object* old = gm->player.Get()) engine.DestroyImmediate(*old);
        gm->SetCar();
        const game::LevelData* data = game::LevelLibrary::Get().Level(gm->shownLevel);
        auto& pilot = gm->player->AddComponent<game::Autopilot>();
        for (const auto& w : data->solution)
            pilot.path.push_back({w.position, w.speed});
        pilot.cruiseSpeed = data->solutionSpeed;
        gm->isPageThere = false;
        gm->StartGame();
        return pilot;
    }
};

}  // namespace bench
