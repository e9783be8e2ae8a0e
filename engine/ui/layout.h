#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/ui/rect.h"

namespace engine {

class Object;
class Canvas;

namespace ui {

// Where a widget sits: its rectangle in its own, unscaled space, and the map from that space to
// canvas units, canvas = offset + scale × local (scale holds the local scales of the widget and
// all its ancestors).
struct WidgetSpace {
    Rect rect;
    Vec2 offset{0, 0};
    Vec2 scale{1, 1};

    Vec2 ToCanvas(Vec2 local) const { return offset + scale * local; }
    Rect CanvasRect() const { return Rect::FromMinMax(ToCanvas(rect.min), ToCanvas(rect.Max())); }
    bool Hidden() const { return scale.x == 0 || scale.y == 0; }
};

// The outermost canvas on or above obj; null when it is in no widget tree.
Canvas* RootCanvas(const Object& obj);
// The space of a root canvas (its whole rectangle, scaled about its centre by the canvas
// object's local scale); for no canvas, the screen at one unit a pixel.
WidgetSpace CanvasSpace(const Canvas* canvas);
// The space of a child inside its parent's space.
WidgetSpace ChildSpace(const WidgetSpace& parent, const Object& child);
// The space of any widget, laid out from its root canvas down. An object in no widget tree is
// laid out against the screen.
WidgetSpace SpaceOf(const Object& widget);

// A widget's rectangle now: in canvas units of its root canvas, and in screen pixels.
Rect WorldRect(const Object& widget);
Rect ScreenRect(const Object& widget);
// Pixels per canvas unit of the widget's root canvas (1 outside any canvas).
float PixelsPerUnit(const Object& widget);
// Converts a screen point into the canvas units of obj's root canvas.
Vec2 ScreenToCanvas(const Object& widget, Vec2 screenPoint);

// A widget's place as one point: its pivot, in canvas units of its root canvas. Setting it
// moves the widget there through its anchored position (through its local position when it has
// no RectTransform), so that widgets with different anchors can take each other's places.
Vec2 WidgetPosition(const Object& widget);
void SetWidgetPosition(Object& widget, Vec2 canvasPoint);

// Makes a widget: an object with a RectTransform.
Object& CreateWidget(std::string name, Object* parent);

}  // namespace ui
}  // namespace engine
