// Level play's state-dump section, its command-line options and its per-run statics.
#include "app/play_subsystem.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "app/game_session.h"
#include "app/options.h"
#include "app/parse.h"
#include "app/play_detail.h"
#include "app/state_dump.h"
#include "content/level_data.h"
#include "content/vehicle_catalogue.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/ads/ad_controller.h"
#include "game/play/game_manager.h"
#include "game/play/play_random.h"
#include "game/progress/game_data.h"
#include "game/scenes/scenes.h"
#include "game/vehicle/controller_choice.h"
#include "game/vehicle/gear_manager.h"
#include "sdk/adnet/runtime.h"
#include "sdk/drive/drive_settings.h"

namespace app {
namespace {

// Whether a direct start into a level waits for the consent form: while it is up, and while the
// network that asks for one (the player's first start, in a region that needs it) has not yet
// answered whether it is required, for at most the boot screen's three seconds.
bool ConsentComesFirst() {
    sdk::adnet::Runtime& network = sdk::adnet::Runtime::Get();
    if (network.ConsentFormView()) return true;
    const bool asked = network.settings.consentRequired && !network.consentGiven;
    return asked && network.consentStatus == sdk::adnet::ConsentStatus::Unknown &&
           engine::Time::UnscaledTime() < 3;
}

// The boot scene still runs its first frame (the ad objects start and survive); then, instead
// of the menu three seconds later, the level. A consent form that this start asks for comes
// first, over the boot screen: the level's countdown would run under it.
void StartInTheLevel(GameSession& session) {
    auto done = std::make_shared<bool>(false);
    session.Engine().AddHook(engine::FramePhase::MainThreadQueue, [done] {
        if (*done) return;
        if (game::AdController* ads = game::AdController::instance.Get()) {
            ads->CancelInvoke("LoadSceneWithDelay");
        }
        if (ConsentComesFirst()) return;
        *done = true;
        engine::Game().LoadScene(game::kInGameSceneIndex);
    });
}

}  // namespace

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
        // The heading in degrees about the up axis, 0 along +z and 90 along +x.
        j["player"] = {{"x", p.x}, {"y", p.y}, {"z", p.z}, {"yaw", car->EulerAngles().y}};
    } else {
        j["player"] = nullptr;
    }
    return j;
}

const char* SetName(int carMode) {
    return carMode == 1 ? "rally" : "retro";
}

int SetSize(int carMode) {
    return static_cast<int>(game::VehicleCatalogue::Get().Set(carMode).size());
}

// Level N of the shipped levels, or of the folder --levels names.
NumberRange LevelRange(const Options& o) {
    const auto folder = o.Extra("--levels");
    const int count =
        folder ? game::LevelLibrary::Load(*folder).Count() : game::LevelLibrary::Get().Count();
    return {1, static_cast<double>(std::max(count, 1)), true};
}

// Vehicle M of the set the command line names; without --car-mode, of either set (the stored
// set is checked when the game boots).
NumberRange VehicleRange(const Options& o) {
    const auto mode = o.Number("--car-mode");
    const int size = mode ? SetSize(static_cast<int>(*mode)) : std::max(SetSize(1), SetSize(2));
    return {1, static_cast<double>(size), true};
}

}  // namespace

void RegisterPlayDump() {
    StateDump::AddSection("game", GameSection);
}

void RegisterPlayOptions() {
    RegisterOption(
        "--levels", true,
        "play: play the level files (level_NN.json) of folder V instead of the shipped ones",
        [](const std::string& v, const Options&) {
            const game::LevelLibrary lib = game::LevelLibrary::Load(v);
            if (lib.Count() > 0) return std::string();
            return "takes a folder of level files, not \"" + v + "\"" +
                   (lib.Errors().empty() ? "" : " (" + lib.Errors().front() + ")");
        });
    RegisterOption("--level", true, "play: store level N as the chosen level and start in it",
                   InRange(LevelRange));
    RegisterOption("--vehicle", true, "play: store vehicle M of the set as the chosen vehicle",
                   InRange(VehicleRange));
    RegisterOption("--car-mode", true, "play: store the vehicle set, 1 rally or 2 retro",
                   InRange({1, 2, true}));
    RegisterOption("--controls", true,
                   "play: drive with the touch panel or the keyboard and gamepad (touch|keyboard)",
                   [](const std::string& v, const Options&) {
                       return game::ControllerChoice::FromName(v)
                                  ? std::string()
                                  : "takes touch or keyboard, not \"" + v + "\"";
                   });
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
        if (!o) return;
        if (const auto folder = o->Extra("--levels")) {
            game::LevelLibrary::Use(
                std::make_shared<const game::LevelLibrary>(game::LevelLibrary::Load(*folder)));
        }
        // The numbers were checked against their ranges when the command line was parsed.
        const auto level = o->Number("--level");
        const auto vehicle = o->Number("--vehicle");
        const auto mode = o->Number("--car-mode");
        const int carMode = mode ? static_cast<int>(*mode) : game::GameData::GetCarMode();
        if (vehicle && *vehicle > SetSize(carMode)) {
            const NumberRange stored{1, static_cast<double>(SetSize(carMode)), true};
            session.RefuseStart(OptionRefusal(
                "--vehicle", RefusalOf(std::to_string(static_cast<int>(*vehicle)), stored) +
                                 " (the stored set is the " + SetName(carMode) +
                                 " set; --car-mode chooses another)"));
            return;
        }
        if (vehicle) game::GameData::SetVehicleNo(static_cast<int>(*vehicle));
        if (mode) game::GameData::SetCarMode(carMode);
        if (!level) return;
        game::GameData::SetLevel(static_cast<int>(*level));
        StartInTheLevel(session);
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
