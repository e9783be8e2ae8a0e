// The parking spot, the four-second parking check and the finish trigger.
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/image.h"
#include "game/play/game_manager.h"

namespace game {

// Each flag follows one named part of the car. An unknown name changes no flag, and isStay rises
// once all three hold, in whatever order they came in.
void GameManager::OnPark(const std::string& currentCol) {
    if (currentCol == "Front") {
        isFront = true;
    } else if (currentCol == "Back") {
        isback = true;
    } else if (currentCol == "Middle") {
        isMiddle = true;
    }
    if (isFront && isback && isMiddle && !isStay) isStay = true;
}

void GameManager::OnNotPark(const std::string& currentCol) {
    if (currentCol == "Front") {
        isFront = false;
    } else if (currentCol == "Back") {
        isback = false;
    } else if (currentCol == "Middle") {
        isMiddle = false;
    } else {
        return;
    }
    // One part leaving is enough to cancel a running check. An unknown name has returned above, so
    // it cancels nothing.
    StopParking();
}

void GameManager::StopParking() {
    isStay = false;
    if (parkingRoutine) StopRoutine(parkingRoutine);
    parkingRoutine = {};
    if (engine::Image* ring = parkingImage.Get()) {
        ring->GetObject().SetActive(false);
        ring->SetFillAmount(0);
    }
}

// Does nothing until all three parts are in. A repeated call drops the running check and starts
// again from an empty ring, so two checks never run side by side.
void GameManager::OnParkGear() {
    if (!isStay) return;
    if (parkingRoutine) StopRoutine(parkingRoutine);
    parkingRoutine = StartRoutine(CheckForParking());
    if (engine::Image* ring = parkingImage.Get()) {
        ring->GetObject().SetActive(true);
        ring->SetFillAmount(0);
    }
}

// The ring shows 0.35 after one second, 0.7 after two and full after three; the level completes
// after the fourth.
engine::Routine GameManager::CheckForParking() {
    // Looks the ring up on each call, because it may be gone after a wait.
    const auto fill = [this](float amount) {
        if (engine::Image* ring = parkingImage.Get()) ring->SetFillAmount(amount);
    };
    co_await engine::WaitSeconds{1};
    fill(0.35f);
    co_await engine::WaitSeconds{1};
    fill(0.7f);
    co_await engine::WaitSeconds{1};
    fill(1);
    // The check is complete: the pad says so in the hands.
    engine::Input::Rumble("parked", 0.6f, 0.35);
    LoadEffect();
    HideAllInGameContent();
    co_await engine::WaitSeconds{1};
    OnLevelCompleted();
}

void GameManager::OnFinished() {
    StartRoutine(LoadLevelCompleteWithEffect());
}

engine::Routine GameManager::LoadLevelCompleteWithEffect() {
    LoadEffect();
    HideAllInGameContent();
    co_await engine::WaitSeconds{1};
    OnLevelCompleted();
}

// Without a prefab or a living car the effect is left out, and the callers carry on to completion.
void GameManager::LoadEffect() {
    if (!fireEffectPref) return;
    engine::Object* car = player.Get();
    if (!car) return;
    engine::Game().Instantiate(fireEffectPref, car->Position());
}

}  // namespace game
