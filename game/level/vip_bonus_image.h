#pragma once

#include <string>

#include "engine/core/component.h"

namespace game {

// On an image widget: shows the `vip` picture to VIP players and `noVip` to everyone else,
// chosen once when the object is created.
class VipBonusImage : public engine::Component {
  public:
    std::string vip;
    std::string noVip;

    void Awake() override;
};

}  // namespace game
