// Scene start, vehicle placement and the in-level controls of the level controller.
#include "game/play/game_manager.h"

#include <cmath>

#include "content/level_data.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/render/sky.h"
#include "engine/ui/image.h"
#include "game/ads/call_backs_controller.h"
#include "game/level/dollar_handler.h"
#include "game/progress/game_data.h"
#include "game/vehicle/controller_choice.h"
#include "game/vehicle/mobile_buttons.h"
#include "game/vehicle/vehicle_factory.h"
#include "sdk/billing/billing_service.h"

namespace game {

engine::Ref<GameManager> GameManager::instance;

void GameManager::Awake() {
    // Published and connected as soon as it exists, so that a reward or a purchase reported in
    // the frame the scene loads still finds it; the scene start publishes it again.
    Publish();
    ConnectEvents();
    ControllerChoice::Apply();
}

void GameManager::Publish() {
    instance = this;
    live = this;
}

void GameManager::ConnectEvents() {
    // Each connection ends with this controller: nothing to undo when the scene goes.
    CallBacksController::levelReward.Connect(*this, [this] { OnCallBackVideo(); });
    sdk::billing::Service().onPurchasedItem.Connect(
        *this, [this](int item) { OnCallBackPurchasedItem(item); });
    MobileButtons::checkControl.Connect(*this, [this](int index) { CheckControl(index); });
}

// Resets what the last run left before the vehicle is made: three stars, no coins, and no save
// point, so an early crash goes straight to the level-failed page. The in-level controls are
// hidden at the end.
void GameManager::Start() {
    GameData::starCollected() = 3;
    DollarHandler::CoinsThisLevel() = 0;
    GameData::SetCanSavePlayerTo("false");
    SetSkyBox();
    if (engine::Object* pages = canvasPages.Get()) pages->SetActive(true);
    instance = this;
    SetCar();
    HideAllInGameContent();
}

void GameManager::SetSkyBox() {
    engine::Sky::Set(GameData::GetLevel() % 2 == 0 ? skybox1 : skybox2);
    // Has to follow the line above, because the level's light is applied to whichever sky is
    // current.
    SetLevelSky();
}

void GameManager::SetLevelSky() {
    const LevelData* level = LevelLibrary::Get().Level(GameData::GetLevel());
    if (level && level->light)
        engine::Sky::Set(engine::Lit(engine::Sky::Current(), level->light->world));
}

void GameManager::SetCar() {
    int level = GameData::GetLevel();
    // A usable level number lies inside the list and its content object still exists, so an empty
    // entry counts as missing too.
    const auto hasLevel = [&](int n) {
        return n >= 0 && n < static_cast<int>(Levels.size()) && Levels[n].Alive();
    };
    // With 31 entries, a stored level of 40 falls back to 1. The message is written before the
    // number is replaced, so it names the stored one. Without level 1 nothing is created and
    // shownLevel keeps its old value.
    if (!hasLevel(level)) {
        if (!hasLevel(1)) {
            engine::Log::Error("GameManager: the scene has no level content");
            return;
        }
        engine::Log::Error("GameManager: level " + std::to_string(level) +
                           " has no content, level 1 is played instead");
        level = 1;
    }
    // The level really played, not the stored one. CourseMap reads it to choose its plan and stays
    // hidden while it is 0.
    shownLevel = level;
    Levels[level]->SetActive(true);

    engine::Object* start = level < static_cast<int>(carPos.size()) ? carPos[level].Get() : nullptr;
    engine::Object* car = CreatePlayer();
    // Stored even when null, so that users of player see there is no vehicle. The level's content
    // is already on by then.
    player = car;
    if (!car) return;
    if (start) {
        car->SetPosition(start->Position());
        car->SetLocalEulerAngles(start->LocalEulerAngles());
    } else {
        engine::Log::Error("GameManager: level " + std::to_string(level) +
                           " has no start placement");
    }
    // Switched on after it has been placed, so it does not become active at the template's own
    // position.
    car->SetActive(true);
    const LevelData* data = LevelLibrary::Get().Level(level);
    // Missing level data or a level without its own light counts as headlights off.
    SetHeadlights(*car, data && data->light && data->light->headlights);
    FollowWithCamera(*car);
}

const engine::Template* GameManager::ChosenVehicle() {
    const bool isRally = GameData::GetCarMode() == 1;
    const std::vector<engine::Template>& list = isRally ? rally : retro;
    const auto has = [&](int n) {
        return n >= 0 && n < static_cast<int>(list.size()) && static_cast<bool>(list[n]);
    };
    int n = GameData::GetVehicleNo();
    // Vehicle 7 in a list of 5 becomes vehicle 1. If that has no template either, the result is
    // null and shownVehicle is left as it was.
    if (!has(n)) {
        if (!has(1)) {
            engine::Log::Error(std::string("GameManager: the ") + (isRally ? "rally" : "retro") +
                               " set has no vehicles");
            return nullptr;
        }
        engine::Log::Error("GameManager: vehicle " + std::to_string(n) + " of the " +
                           (isRally ? "rally" : "retro") +
                           " set has no template, vehicle 1 is used instead");
        n = 1;
    }
    shownVehicle = n;
    // Points into the rally or retro list, so it is good only until that list changes;
    // CreatePlayer uses it at once.
    return &list[n];
}

// Makes the copy and nothing more. SetCar and the crash continue each store it in player, place
// it, switch it on and hand it to the camera.
engine::Object* GameManager::CreatePlayer() {
    const engine::Template* recipe = ChosenVehicle();
    if (!recipe) return nullptr;
    return engine::Game().Instantiate(*recipe);
}

// The two lists are hidden differently. InGameContent loses its whole objects, children included,
// while ingameImages loses just the picture and its object stays active. ShowAllInGameContent must
// mirror this, list by list.
void GameManager::HideAllInGameContent() {
    for (const auto& img : InGameContent) {
        if (engine::Image* i = img.Get()) i->GetObject().SetActive(false);
    }
    for (const auto& img : ingameImages) {
        if (engine::Image* i = img.Get()) i->SetEnabled(false);
    }
}

void GameManager::ShowAllInGameContent() {
    for (const auto& img : InGameContent) {
        if (engine::Image* i = img.Get()) i->GetObject().SetActive(true);
    }
    for (const auto& img : ingameImages) {
        if (engine::Image* i = img.Get()) i->SetEnabled(true);
    }
}

std::vector<std::string> GameManager::ActivePages() const {
    std::vector<std::string> out;
    for (const ObjRef& page : pages) {
        const engine::Object* o = page.Get();
        if (!o || !o->ActiveInHierarchy()) continue;
        const engine::Vec3 s = o->LocalScale();
        const engine::Vec3 p = o->LocalPosition();
        // Pages rest scaled to nothing or moved off-screen.
        if (s.x == 0 || s.y == 0 || std::abs(p.x) >= 1000 || std::abs(p.y) >= 1000) continue;
        out.push_back(o->name);
    }
    return out;
}

}  // namespace game
