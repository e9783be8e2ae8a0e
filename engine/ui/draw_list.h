#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/ui/rect.h"

namespace engine {

class Canvas;
class Graphic;

namespace ui {

// One graphic to draw, with where it is on the screen.
struct DrawItem {
    Graphic* graphic = nullptr;
    const Canvas* canvas = nullptr;
    Rect screenRect;          // pixels
    Vec2 scale{1, 1};         // the local scales of the widget and its ancestors
    float pixelsPerUnit = 1;  // of its canvas
};

// Every graphic that shows now, in draw order, back to front: root canvases by sort order
// (equal orders in scene order), then each tree depth-first, a parent before its children and
// later siblings over earlier ones. Left out: graphics on inactive objects, disabled graphics,
// disabled canvases, and whatever sits under an object scaled to zero.
std::vector<DrawItem> CollectDrawList();

}  // namespace ui
}  // namespace engine
