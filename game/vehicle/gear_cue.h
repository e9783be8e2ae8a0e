#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Object;
}

namespace game {

class GearManager;

// What the player does next with the lever to finish a level in the bay. The lever drives
// nothing, so a lever already in P (level 1 starts there) must go to D before P can start the
// parking check again.
enum class GearStep {
    ShiftToDrive,   // the lever is in P and no check runs: shift to D first
    DriveThenPark,  // the same with the vehicle standing in the bay: D, then P at once
    DriveToBay,     // the lever is in D or R: stop in the bay, then shift into P
    ShiftToPark,    // the vehicle stands in the bay and the lever is not in P: shift into P
    Parking,        // the parking check runs: stay in the bay
};

// The step from the lever's position ("P", "D" or "R", the one it is in or heading for),
// whether the vehicle stands in all three parts of the bay and whether the check runs.
GearStep NextGearStep(std::string_view leverAt, bool inBay, bool checking);

// Shows the next step on the lever: the button to press (D out of P, P in the bay while the bay
// guide is on) pulses, with a glowing ring behind it; the others rest.
class GearCue : public engine::Component {
  public:
    engine::Ref<GearManager> lever;
    engine::Ref<engine::Object> driveButton, parkButton;
    engine::Ref<engine::Object> driveGlow, parkGlow;  // rings behind the buttons
    engine::Ref<engine::Object> checkShown;           // the parking ring: up while a check runs
    float period = 0.9f;                              // seconds a pulse takes
    float pulse = 0.14f;                              // the largest growth of a pulsing button

    GearStep Step() const;
    void Update() override;

  private:
    void Show(engine::Object* button, engine::Object* glow, bool on, bool& pulsing);
    float phase_ = 0;
    bool drivePulsing_ = false, parkPulsing_ = false;
};

}  // namespace game
