#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

// The reward router: when the player has earned the reward of a rewarded video, it calls the
// reward handler of the scene controller that asked for it, chosen by the facade's reward type.
class CallBacksController : public engine::Component {
  public:
    static engine::Ref<CallBacksController> instance;

    void Start() override;
    void CallBackVideoWatched();

    ENGINE_CALLABLE(CallBacksController, CallBackVideoWatched)
};

}  // namespace game
