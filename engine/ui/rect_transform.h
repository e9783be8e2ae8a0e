#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/rect.h"

namespace engine {

// The rectangle of a widget, laid out inside its parent's rectangle (the canvas for a top
// widget), in canvas units:
//  - anchorMin and anchorMax mark two points of the parent rectangle, as fractions of its size;
//  - the widget's size is the distance between those points plus sizeDelta;
//  - the pivot, a point of the widget given as a fraction of its size, sits at the point between
//    the anchors chosen by the same fractions, moved by anchoredPosition and then by the
//    object's local position (x and y);
//  - the object's local scale scales the widget, and everything under it, about the pivot.
// The local position is thus an offset on top of the anchored place: a layout sets the anchored
// position, a tween moves a page by its local position, and a page at local position zero sits
// at its anchored place. Rotation does not turn rectangles (it is only drawn).
// An object of a widget tree without a RectTransform fills its parent's rectangle, moved by its
// local position and scaled about its centre.
class RectTransform : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    void SetAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    void SetAnchor(Vec2 point) { SetAnchors(point, point); }
    // Fills the parent: anchors at its corners, no size difference, no offset.
    void Stretch();

    // This widget's rectangle in its parent's space, given the parent's rectangle.
    Rect RectIn(const Rect& parentRect) const;
    // The pivot's place for a rectangle from RectIn.
    Vec2 PivotPoint(const Rect& rect) const { return rect.min + pivot * rect.size; }

    // Where the widget is now, with the scales of all its ancestors: canvas units, pixels.
    Rect WorldRect() const;
    Rect ScreenRect() const;
};

}  // namespace engine
