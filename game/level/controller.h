#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Animator;
}

namespace game {

// The object a pressure button animates: "AnimateIn" sets the animation parameter "Index" to
// 1, "AnimateOut" back to 0.
class Controller : public engine::Component {
  public:
    engine::Ref<engine::Animator> anim;

    void Start() override;
    void AnimateIn();
    void AnimateOut();

    ENGINE_CALLABLE(Controller, AnimateIn, AnimateOut)

  private:
    engine::Animator* Anim();
};

}  // namespace game
