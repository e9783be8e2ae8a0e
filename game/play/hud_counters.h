#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
}

namespace game {

// Shows the run's stars in the in-level controls: the count (a level starts at 3, each pickup
// adds one, a crash continue takes one) and, under it, the stars still to pick up on the course,
// so that the 3 at the start does not read as three stars found.
class StarCounter : public engine::Component {
  public:
    engine::Ref<engine::Text> text;
    engine::Ref<engine::Text> toFind;

    // The caption for the stars still on the course.
    static std::string ToFindText(int left);
    // The star pickups of the shown level not yet taken.
    static int LeftOnCourse();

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
