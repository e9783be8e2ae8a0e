#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Object;
class Text;
}  // namespace engine

namespace sdk::drive {
class VehicleController;
}

namespace sdk::track {
class Cart;
}

namespace game {

class SpeedControl;

// The ride's HUD, which belongs to the canvas while the ride belongs to one level of the scene.
// It is shown while that level is shown and the player's vehicle stands on the deck of the
// player's cart (let go half a second after the vehicle leaves it), so that no slider can send
// the cart off empty. Its words follow the ride: the title and the line under it say what to do
// now, and each slider's line what moving it does (the cart stands until a slider is moved, then
// the chosen line shows its speed and the others are not taken).
//
// The gamepad works the sliders while it drives (the focus rests then, the stick steering and the
// d-pad's up and down shifting): the shoulders choose the line in hand, shown in yellow, and the
// d-pad's left and right move its slider a metre a second at a time, as a drag would.
class RidePanelLink : public engine::Component {
  public:
    static constexpr float kLeaveSeconds = 0.5f;

    engine::Ref<engine::Object> panel;
    engine::Ref<SpeedControl> control;
    engine::Ref<engine::Text> title, line;
    std::vector<engine::Ref<engine::Text>> values;  // one a course of `control`
    std::vector<engine::Ref<engine::Text>> labels;  // the courses' names, likewise

    int PadLine() const { return padLine_; }  // the course the pad's d-pad moves

    // Whether a vehicle of the player's stands on the cart's deck now.
    bool Aboard();

    // The words for the ride as it stands (also while the panel is hidden).
    void ShowWords();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void Show(bool shown);
    void ReadPad();

    engine::Ref<sdk::drive::VehicleController> vehicle_;  // the player's, found when needed
    double lastAboard_ = -1e9;
    bool moved_ = false;  // the cart has moved since the slider last chosen was applied
    int movedFor_ = -2;   // the course `moved_` belongs to
    int padLine_ = 0;
};

}  // namespace game
