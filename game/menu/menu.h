#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

// The controller of the "Menu" scene.
class Menu : public engine::Component {
  public:
    static engine::Ref<Menu> instance;

    std::string rewardFor;

    void Awake() override;
    // Grants what rewardFor names after a rewarded video was watched to the end.
    void OnCallBackVideo();

    int videoRewardsReceived = 0;  // counts routed rewards
};

}  // namespace game
