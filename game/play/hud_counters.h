#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
}

namespace game {

// Shows the run's collected stars in the in-level controls.
class StarCounter : public engine::Component {
  public:
    engine::Ref<engine::Text> text;

    void Update() override;

  private:
    int shown_ = -1;
};

// Shows the coins picked up in the level, with a prefix ("+" on the level-complete page).
class CoinCounter : public engine::Component {
  public:
    engine::Ref<engine::Text> text;
    std::string prefix;

    void Update() override;

  private:
    int shown_ = -1;
};

}  // namespace game
