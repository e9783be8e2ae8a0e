#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Rigidbody;
}

namespace game {

// On the player's vehicle: a burst prop's piece is knocked by the vehicle for a moment and then
// falls away. Half a second after a loose piece first touches the vehicle, the vehicle passes
// through it from then on, so that a piece caught flat against the bumper or lying on the bonnet
// drops where it is and comes to rest, rather than being pushed along or carried for as long as
// the vehicle drives on.
class ShedDebris : public engine::Component {
  public:
    static constexpr float kPushSeconds = 0.5f;
    // The collision group the vehicle and the pieces it has shed share (bodies of one group pass
    // through each other).
    static constexpr int kShedGroup = 0x73686564;

    void Start() override;
    void Update() override;
    void OnCollisionEnter(engine::Collision& collision) override;

  private:
    struct Touch {
        engine::Ref<engine::Rigidbody> piece;
        double since = 0;
    };
    std::vector<Touch> touching_;
};

}  // namespace game
