#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Object;
}

namespace game {

class LevelController;

// The on-screen gear lever with its three positions P, R and D. A press plays a click and slides
// the lever graphic to the chosen stop (R is reached from D through an intermediate stop);
// shifting into P asks the level controller for its parking check. The lever does not drive
// the vehicle: it publishes the gear for the engine sound and starts the parking check.
class GearManager : public engine::Component {
  public:
    engine::Ref<engine::Object> gearObj;  // the lever graphic that moves
    engine::Ref<engine::Object> pointP;   // markers: only x and y of their local positions count
    engine::Ref<engine::Object> pointD;
    engine::Ref<engine::Object> pointR;
    engine::Ref<engine::Object> pointBtw;  // the stop between D and R
    engine::Ref<LevelController> GameM;
    std::string currentPoint = "D";  // the position the lever is in or heading for

    // The selected gear: 1 drive, 0 park, -1 reverse. Kept for the run; every start sets 1.
    static int gearisIn;

    void Start() override;

    void OnParkPadal();
    void OnReverse();
    void OnDrive();
    void FromBtnToR();
    void FromBtnToD();
    void FromBtnToDForP();
    void OnClick();

    ENGINE_CALLABLE(GearManager, OnParkPadal, OnReverse, OnDrive, FromBtnToR, FromBtnToD,
                    FromBtnToDForP, OnClick)

  private:
    // Slides the lever to a marker in 0.15 s; the completion call, if any, comes back here.
    void MoveTo(const engine::Ref<engine::Object>& marker, const char* onComplete = nullptr);
    void RequestParking();
};

}  // namespace game
