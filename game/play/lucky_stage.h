#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Canvas;
}

namespace game {

// The 3D half of the lucky panel. The gift boxes are real objects of the 3D view (so that they
// can be tapped and burst into pieces); they stand in `content`, a little way in front of the
// camera this component's object rides on, and slide with the panel widget: while the panel is
// on screen the content is shown at the panel's place, the widgets that would cover the boxes
// (the fade over the 3D view, the parking ring) are switched off, and each reward display sits
// over its box. Off screen the content is switched off, so
// that the boxes take no part in the level.
class LuckyStage : public engine::Component {
  public:
    engine::Ref<engine::Object> panel;                // the lucky panel widget
    engine::Ref<engine::Object> content;              // holds the boxes, a child of this object
    std::vector<engine::Ref<engine::Object>> covers;  // widgets over the middle of the view
    engine::Ref<engine::Canvas> canvas;
    std::vector<engine::Ref<engine::Object>> boxes;     // box holders, by box number
    std::vector<engine::Ref<engine::Object>> displays;  // reward displays, by box number
    float distance = 2.2f;                              // metres in front of the camera
    float displayLift = 0.45f;  // metres above a box's centre its display stands

    void LateUpdate() override;
    // Whether the panel is on screen now.
    bool OnScreen() const;
};

}  // namespace game
