#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/rect.h"

namespace engine {
class Object;
}

namespace game {

// An arrow at the screen's edge that points to the parking bay while the bay is out of view
// (beside or behind the camera); it hides while the bay shows, and with the in-level controls.
// Along its edge it keeps clear of the controls and panels given it (the gear lever at the right
// edge, the counters, the driving panel), sliding to the nearest free place.
class BayArrow : public engine::Component {
  public:
    engine::Ref<engine::Object> arrow;      // a widget; its picture points up at no rotation
    engine::Ref<engine::Object> shownWith;  // the arrow shows only while this is shown
    float margin = 110;                     // canvas units from the screen's edge
    std::vector<engine::Ref<engine::Object>> keepClear;  // widgets it never covers while shown

    void LateUpdate() override;

    // Where the arrow goes for a bay at a screen point (pixels) on a screen of the given size,
    // inset by inset pixels: false when the bay shows on the screen. For a bay behind the
    // camera (!inFront) bay is instead the way round to it (x right, y up). angle is the
    // arrow's turn in degrees, anticlockwise from pointing up.
    static bool Place(engine::Vec2 bay, bool inFront, engine::Vec2 screen, float inset,
                      engine::Vec2& at, float& angle);
    // Slides an arrow reaching `half` pixels round its centre `at`, on an edge of the inset
    // rectangle, along that edge to the nearest place where it covers none of `clear` (screen
    // rectangles); it stays where it is when the edge has no such place.
    static engine::Vec2 KeepClear(engine::Vec2 at, float half, engine::Vec2 screen, float inset,
                                  const std::vector<engine::Rect>& clear);

  private:
    engine::Object* Bay();
    engine::Ref<engine::Object> bay_;
};

}  // namespace game
