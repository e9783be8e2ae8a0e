#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Camera;
class Canvas;
class Text;
}  // namespace engine

namespace game {

// The 3D half of the lucky panel. The gift boxes are real objects of the 3D view (so that they
// can be tapped and burst into pieces); they stand in `content`, a little way in front of the
// camera this component's object rides on, and slide with the panel widget: while the panel is
// on screen the content is shown at the panel's place, the widgets that would cover the boxes
// (the fade over the 3D view, the parking ring) are switched off, and each reward display sits
// over its box. Off screen the content is switched off, so that the boxes take no part in the
// level. The stage shrinks on a window taller than 16:9, so that the boxes keep the size they
// have in the 1920 x 1080 layout and the widgets round them never meet them (pushed further off
// instead, they would reach into the vehicle ahead of the camera and burst). The panel's title and
// bottom line say what the pick turned out to be once it is made.
//
// The gamepad picks a box through `spots`: pad-only buttons (engine::Selectable::padOnly) that
// stand over the boxes on the screen, one a place from the left, following them as the panel
// slides and the window changes shape; a spot's press taps the 3D view where its box shows, as a
// pointer would. They are there until a box is picked.
class LuckyStage : public engine::Component {
  public:
    engine::Ref<engine::Object> panel;                // the lucky panel widget
    engine::Ref<engine::Object> content;              // holds the boxes, a child of this object
    std::vector<engine::Ref<engine::Object>> covers;  // widgets over the middle of the view
    engine::Ref<engine::Canvas> canvas;
    std::vector<engine::Ref<engine::Object>> boxes;     // box holders, by box number
    std::vector<engine::Ref<engine::Object>> displays;  // reward displays, by box number
    float distance = 2.2f;                              // metres in front of the camera
    float displayLift = 0.38f;                    // metres above a box's centre its display stands
    engine::Ref<engine::Text> title, bottomLine;  // the panel's title and bottom line
    std::vector<engine::Ref<engine::Object>> spots;  // the pad's picks, by place from the left
    float spotSize = 1.5f;  // a spot's side in the boxes' own units (a box is 1, its bow above)

    // The lines before a pick, after a winning one and after the losing one.
    struct Lines {
        const char* title;
        const char* bottom;
    };
    static constexpr Lines kBeforePick{"PICK A GIFT!", "Tap a gift box to open it"};
    static constexpr Lines kWon{"A GIFT FOR YOU!", "On to the next level!"};
    static constexpr Lines kLost{"THIS ONE WAS EMPTY", "The gifts were in the others"};
    // The bottom line before a pick while the pad is in hand.
    static constexpr const char* kBeforePickPad = "Choose a gift box and press A";
    // By the box picked (the level controller's luckyNo): 0 none yet, 3 the losing box.
    static const Lines& LinesFor(int picked);

    void LateUpdate() override;
    // Whether the panel is on screen now.
    bool OnScreen() const;
    // The stage's scale now: 1 on a 16:9 or wider window, less on a taller one.
    float Scale() const;

  private:
    static constexpr float kReferenceHeight = 1080;
    void Relabel();
    // Puts each spot over the box at its place (sizes in canvas units of perUnit metres); without
    // a camera, or once a box is picked, the spots go.
    void PlaceSpots(const engine::Camera* camera, float perUnit);
};

}  // namespace game
