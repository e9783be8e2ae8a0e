#pragma once

#include "engine/core/math.h"

namespace game {

// Turns the primary pointer's movement (mouse button 0, which touches drive too) into a drag
// vector per frame. Positions are screen pixels with the origin at the top-left.
class TouchScreenVal {
  public:
    engine::Vec2 controllerPositionTemp{0, 0};  // the drag anchor
    engine::Vec2 controllerPositionNext{0, 0};  // the latest pointer position

    // This frame's drag: the pointer's distance from the anchor while it is held, else (0, 0).
    // With fixdrag the anchor then moves halfway to the pointer, so a finger that stops gives a
    // vector that halves every frame. A pointer this reader first sees held (it went down while
    // the reader was not reading, as when the orbit view comes up under a finger on the gas) is
    // anchored where it is, so the view does not jump.
    engine::Vec2 OnDragDirection(bool fixdrag);
    // The reader stops reading (its view goes away): the next held pointer is anchored anew.
    void Forget() { following_ = false; }

  private:
    bool following_ = false;  // the pointer was held at the last reading
};

}  // namespace game
