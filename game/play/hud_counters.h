#pragma once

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

}  // namespace game
