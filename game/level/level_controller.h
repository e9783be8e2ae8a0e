#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Object;
}

namespace game {

// What a level's props and the vehicle tell the level controller of the "InGame" scene. The
// level controller (GameManager, in game/play) implements it, so that the props need not know
// it; `live` is the controller that woke last, published when it wakes and again at its start.
class LevelController : public engine::Component {
  public:
    static engine::Ref<LevelController> live;

    virtual void StartGame() = 0;
    virtual void ShowDirection(int d) = 0;
    // A part of the parking spot ("Front", "Back", "Middle") is taken or left.
    virtual void OnPark(const std::string& currentCol) = 0;
    virtual void OnNotPark(const std::string& currentCol) = 0;
    // The gear lever was shifted into P.
    virtual void OnParkGear() = 0;
    // The vehicle stands in all three parts of the parking spot (a shift into P would start the
    // parking check).
    virtual bool StandsInSpot() const { return false; }
    virtual void OnFinished() = 0;
    virtual void LevelFailedByCrash() = 0;
    // The obstacle of the last crash, hidden until a continue brings it back.
    virtual void SetCrashCollider(engine::Object& obstacle) = 0;
    // A lucky box (a destructible prop) was tapped: its reward number.
    virtual void ShowRewards(int currentNo) = 0;
};

}  // namespace game
