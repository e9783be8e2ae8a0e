#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/signal.h"

namespace game {

// The reward router: when the player has earned the reward of a rewarded video, it raises the
// reward signal of the scene controllers that take the facade's reward type. The controllers
// (the level controller, the menu) connect their handler with themselves as the owner, so that
// the router needs to know none of them and a controller's handler goes with its scene.
class CallBacksController : public engine::Component {
  public:
    static engine::Ref<CallBacksController> instance;

    // The level controller's reward handler and the menu's. An in-level reward goes to the
    // level's; a front-end reward to the level's, then the menu's.
    static engine::Signal<> levelReward;
    static engine::Signal<> menuReward;

    void Start() override;
    void CallBackVideoWatched();

    ENGINE_CALLABLE(CallBacksController, CallBackVideoWatched)
};

}  // namespace game
