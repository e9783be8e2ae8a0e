#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/vehicle/touch_screen_val.h"

namespace game {

class RotationController;

// Hands the screen drag to the rotation controller on the same object every frame, scaled from
// pixels to rotation input: dragging right turns right, dragging up looks up. Its start sets the
// target frame rate to 60. Switched off, it forgets the pointer it followed.
class InputControllerMobile : public engine::Component {
  public:
    engine::Ref<RotationController> RController;
    TouchScreenVal touchAim;
    float TouchSensMult = 0.05f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
};

}  // namespace game
