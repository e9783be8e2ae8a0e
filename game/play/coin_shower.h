#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace game {

// The coin shower of the minutes reward: a burst of coin pictures thrown up from a point of the
// screen that spin (flip about their upright axis), fall under gravity and fade, like a particle
// effect in the widget tree. It bursts every time its object is switched on; the coins are
// children of its object, laid out beforehand and hidden until the burst.
class CoinShower : public engine::Component {
  public:
    std::vector<engine::Ref<engine::Object>> coins;
    engine::Vec2 origin{0, -60};  // canvas units from the middle of the parent
    float speed = 1500;           // canvas units per second, ±40 %
    float spread = 60;            // degrees either side of straight up
    float gravity = 2600;         // canvas units per second²
    float lifetime = 2.2f;        // seconds

    void OnEnable() override;
    void Update() override;
    // Coins still flying.
    int Live() const;

  private:
    struct Coin {
        engine::Vec2 position{0, 0};
        engine::Vec2 velocity{0, 0};
        float spin = 0;   // flips per second
        float phase = 0;  // of the flip
        float age = 0;
        float delay = 0;  // seconds after the burst it leaves
    };
    float Random01();
    void Place(std::size_t i);

    std::vector<Coin> state_;
    std::uint32_t seed_ = 0x1234567u;
};

}  // namespace game
