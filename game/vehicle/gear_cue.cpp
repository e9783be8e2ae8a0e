/*
 * Each frame works out the player's next lever step from the lever, the level and the parking
 * ring, and turns it into pulses on the drive and park buttons. One phase drives both buttons, so
 * they share a rhythm, while a flag per button remembers whether it pulsed last frame.
 */
#include "game/vehicle/gear_cue.h"

#include <cmath>

#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "game/level/level_controller.h"
#include "game/progress/game_settings.h"
#include "game/vehicle/gear_manager.h"

namespace game {

// A running check outranks the other inputs. Any lever position but "P" counts as out of P, so D
// and R give the same step.
GearStep NextGearStep(std::string_view leverAt, bool inBay, bool checking) {
    if (checking) return GearStep::Parking;
    if (leverAt == "P") return inBay ? GearStep::DriveThenPark : GearStep::ShiftToDrive;
    return inBay ? GearStep::ShiftToPark : GearStep::DriveToBay;
}

GearStep GearCue::Step() const {
    const GearManager* g = lever.Get();
    const LevelController* level = g ? g->GameM.Get() : nullptr;
    const engine::Object* ring = checkShown.Get();
    // With no lever the position falls back to "D" and the bay counts as empty, which gives
    // DriveToBay and pulses neither button.
    return NextGearStep(g ? std::string_view(g->currentPoint) : std::string_view("D"),
                        level && level->StandsInSpot(), ring && ring->ActiveSelf());
}

void GearCue::Update() {
    const GearStep step = Step();
    phase_ = std::fmod(phase_ + engine::Time::DeltaTime() / std::max(period, 0.1f), 1.0f);
    Show(driveButton.Get(), driveGlow.Get(),
         step == GearStep::ShiftToDrive || step == GearStep::DriveThenPark, drivePulsing_);
    // P in the bay is a part of the bay guide, and rests with it.
    Show(parkButton.Get(), parkGlow.Get(), step == GearStep::ShiftToPark && GameSettings::Guide(),
         parkPulsing_);
}

void GearCue::Show(engine::Object* button, engine::Object* glow, bool on, bool& pulsing) {
    constexpr float kTwoPi = 6.2831853f;
    const float wave = 0.5f - 0.5f * std::cos(kTwoPi * phase_);  // 0 .. 1 .. 0
    // A button that does not pulse keeps its own scale.
    if (button && (on || pulsing)) {
        const float scale = on ? 1 + pulse * wave : 1;
        button->SetLocalScale({scale, scale, 1});
    }
    pulsing = on;
    if (!glow) return;
    if (glow->ActiveSelf() != on) glow->SetActive(on);
    if (!on) return;
    // The ring grows twice as much as its button: at the default pulse of 0.14 they peak at 1.28
    // and 1.14.
    const float g = 1 + 2 * pulse * wave;
    glow->SetLocalScale({g, g, 1});
    if (auto* image = glow->GetComponent<engine::Image>()) image->color.a = 0.45f + 0.55f * wave;
}

}  // namespace game
