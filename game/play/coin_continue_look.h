#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/color.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

// The time-up page's coin continue as the player sees it: greyed out while the balance is below
// its price, and a short "Not enough coins" line when pressed then. What the button does is
// left to its own action.
class CoinContinueLook : public engine::Component {
  public:
    static constexpr int kPrice = 200;
    static constexpr float kNoticeSeconds = 2;

    engine::Ref<engine::Image> backing;
    engine::Ref<engine::Text> notice;
    engine::Color onColor{1, 1, 1, 1};
    engine::Color offColor{0.62f, 0.63f, 0.66f, 1};

    void Update() override;
    // A press of the button: the notice when the continue cannot be paid.
    void OnPressed();

  private:
    float noticeLeft_ = 0;
};

}  // namespace game
