#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class MobileButtons;

// While the touch panel drives, the keyboard and a gamepad drive the same vehicles too, so that
// a player who picks up a pad (or reaches for the keys) drives at once, whatever controls are
// chosen. It writes the keys and pad slot of the panel's vehicles, which the vehicle combines with
// the panel's: the pedals, the handbrake and the boost take the stronger of the two, the steering
// their sum, so that a panel left alone gives nothing that cancels the pad. In tilt mode the
// steering keys are left out (on a machine without an accelerometer they tip the phone); the stick
// still steers. With the keyboard controller type the vehicle reads the keys and the pad itself and
// this does nothing.
class PadAndKeysDrive : public engine::Component {
  public:
    engine::Ref<MobileButtons> panel;

    void LateUpdate() override;
};

}  // namespace game
