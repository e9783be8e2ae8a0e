#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "content/level_data.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "game/play/autopilot.h"
#include "game/play/game_manager.h"
#include "game/progress/game_data.h"
#include "game/scenes/scenes.h"
#include "game/vehicle/gear_manager.h"
#include "sdk/drive/drive_settings.h"

namespace game {

// The "InGame" scene loaded on a fresh save with a chosen level and vehicle, run frame by frame
// at 60 frames a second.
class InGameFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Prefs::Use(nullptr);
        // The package's settings live for the process: a test that chose the keyboard would
        // leave the next one's touch panel unheard.
        sdk::drive::DriveSettings::Reset();
        GameData::ResetStaticsForTests();
        engine::Log::Clear();
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1);
        GameData::ResetStaticsForTests();
    }

    void Load(int level, int vehicle = 1, int carMode = 1) {
        GameData::SetLevel(level);
        GameData::SetVehicleNo(vehicle);
        GameData::SetCarMode(carMode);
        RegisterScenes(engine);
        engine.LoadSceneNow(kInGameSceneIndex);
        gm = GameManager::instance.Get();
        Frames(3);  // scene start, then the level's start-up object starts the countdown
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(1.0 / 60);
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    // Runs frames until done() holds or the time runs out; returns whether it held.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            engine.Frame(1.0 / 60);
        }
        return done();
    }

    GearManager* Gear() { return engine.FindObjectOfType<GearManager>(); }

    // Drives the shown level's solution path with the autopilot; true once stopped at its end.
    // The autopilot is removed afterwards.
    bool DriveSolution(double seconds = 400) {
        const LevelData* level = LevelLibrary::Get().Level(gm->shownLevel);
        if (!level || !gm->player.Alive()) return false;
        auto& pilot = gm->player->AddComponent<Autopilot>();
        pilot.FollowSolution(*level);
        const bool done =
            RunUntil([&] { return pilot.Done() || gm->isPageThere; }, seconds) && pilot.Done();
        engine.Destroy(pilot);  // the pedals are the test's again
        Frames(1);
        return done;
    }

    engine::Engine engine;
    GameManager* gm = nullptr;
};

}  // namespace game
