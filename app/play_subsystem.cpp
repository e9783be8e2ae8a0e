// Level play's state-dump section, its command-line options and its per-run statics.
#include "app/play_subsystem.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/game_session.h"
#include "app/options.h"
#include "app/parse.h"
#include "app/play_detail.h"
#include "app/state_dump.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/ads/ad_controller.h"
#include "game/play/game_manager.h"
#include "game/play/play_random.h"
#include "game/progress/game_data.h"
#include "game/scenes/scenes.h"
#include "game/vehicle/controller_choice.h"
#include "game/vehicle/gear_manager.h"
#include "sdk/drive/drive_settings.h"

namespace app {
namespace play_detail {
namespace {

std::optional<nlohmann::json> GameSection() {
    if (!engine::Engine::HasCurrent()) return std::nullopt;
    engine::Engine& e = engine::Game();
    game::GameManager* gm = game::GameManager::instance.Get();
    if (e.ActiveScene().name != "InGame" || !gm) return std::nullopt;
    nlohmann::json j;
    j["isPageThere"] = gm->isPageThere;
    j["levelTime"] = gm->levelTime;
    j["currentTime"] = gm->currentTime;
    j["stopTimer"] = gm->stopTimer;
    j["starCollected"] = game::GameData::starCollected();
    j["gearisIn"] = game::GearManager::gearisIn;
    const auto* gear = e.FindObjectOfType<game::GearManager>(true);
    j["currentPoint"] = gear ? nlohmann::json(gear->currentPoint) : nlohmann::json();
    j["rewardFor"] = gm->rewardFor;
    j["isStay"] = gm->isStay;
    j["isFront"] = gm->isFront;
    j["isback"] = gm->isback;
    j["isMiddle"] = gm->isMiddle;
    j["timerText"] = gm->TimerString();
    j["pages"] = gm->ActivePages();
    j["level"] = gm->shownLevel;
    j["vehicle"] = gm->shownVehicle;
    if (const engine::Object* car = gm->player.Get()) {
        const engine::Vec3 p = car->Position();
        j["player"] = {{"x", p.x}, {"y", p.y}, {"z", p.z}};
    } else {
        j["player"] = nullptr;
    }
    return j;
}

bool ParseChoice(const Options* o, const char* name, int& out) {
    if (!o) return false;
    const auto v = o->Extra(name);
    if (!v) return false;
    const auto n = ParseInt(*v);
    if (!n || *n < 0 || *n > 1000) {
        std::fprintf(stderr, "trailpark: %s takes a number, not \"%s\" (ignored)\n", name,
                     v->c_str());
        return false;
    }
    out = *n;
    return true;
}

}  // namespace

void RegisterPlayDump() {
    StateDump::AddSection("game", GameSection);
}

void RegisterPlayOptions() {
    RegisterOption("--level", true, "play: store level N as the chosen level and start in it");
    RegisterOption("--vehicle", true, "play: store vehicle M of the set as the chosen vehicle");
    RegisterOption("--car-mode", true, "play: store the vehicle set, 1 rally or 2 retro");
    RegisterOption("--controls", true,
                   "play: drive with the touch panel or the keyboard and gamepad (touch|keyboard)");
    GameSession::AddBootHook([](GameSession& session) {
        const Options* o = CurrentOptions();
        // --controls fixes the controls for the run; scripted and headless runs drive with the
        // touch panel (or write the vehicle's inputs themselves); a person at a window gets the
        // stored choice, else the touch panel on a touch screen and the keyboard otherwise.
        game::ControllerChoice::Activate();
        std::optional<sdk::drive::ControllerType> controls;
        if (o) {
            if (const auto v = o->Extra("--controls")) {
                controls = game::ControllerChoice::FromName(*v);
                if (!controls) {
                    std::fprintf(stderr,
                                 "trailpark: --controls takes touch or keyboard, not \"%s\" "
                                 "(ignored)\n",
                                 v->c_str());
                }
            }
            if (!controls && (o->headless || o->script))
                controls = sdk::drive::ControllerType::Mobile;
        }
        game::ControllerChoice::SetRunChoice(controls);
        int level = 0, vehicle = 0, mode = 0;
        const bool hasLevel = ParseChoice(o, "--level", level);
        if (ParseChoice(o, "--vehicle", vehicle)) game::GameData::SetVehicleNo(vehicle);
        if (ParseChoice(o, "--car-mode", mode)) game::GameData::SetCarMode(mode);
        if (!hasLevel) return;
        game::GameData::SetLevel(level);
        // The boot scene still runs its first frame (the ad objects start and survive); then,
        // instead of the menu three seconds later, the level.
        auto done = std::make_shared<bool>(false);
        session.Engine().AddHook(engine::FramePhase::MainThreadQueue, [done] {
            if (*done) return;
            *done = true;
            if (game::AdController* ads = game::AdController::instance.Get()) {
                ads->CancelInvoke("LoadSceneWithDelay");
            }
            engine::Game().LoadScene(game::kInGameSceneIndex);
        });
    });
}

}  // namespace play_detail

void RegisterPlaySubsystem() {
    play_detail::RegisterPlayCommands();
    play_detail::RegisterPlayDump();
    play_detail::RegisterPlayOptions();
    GameSession::AddStaticReset([] {
        game::GearManager::gearisIn = 1;
        game::ControllerChoice::Activate(false);
        sdk::drive::DriveSettings::Reset();
        game::ResetPlayRandom();
    });
}

}  // namespace app
