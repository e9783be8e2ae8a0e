#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class LevelController;

// One of the three trigger volumes of a parking spot: while the vehicle collider named
// `colliderName` (exact, case-sensitive) stays inside, it reports its part of the spot
// (`message`: "Front", "Back" or "Middle") to the level controller; when it leaves, it reports
// the part as free.
class ParkingController : public engine::Component {
  public:
    engine::Ref<LevelController> GameM;
    std::string message;
    std::string colliderName;

    void Start() override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

  private:
    LevelController* Controller();
};

}  // namespace game
