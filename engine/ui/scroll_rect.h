#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/rect.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Object;

// A scroll view: a content widget larger than its viewport, moved by dragging. The normalised
// position runs from 0 to 1 on each axis: horizontally 0 shows the content's left edge and 1 its
// right edge, vertically 0 its bottom and 1 its top. Dragging moves the content with the pointer
// and stops at the content's edges (no elastic overshoot, no inertia); an axis along which the
// content fits in the viewport does not move. The content is moved through its RectTransform's
// anchored position.
class ScrollRect : public Component {
  public:
    Ref<Object> content;
    Ref<Object> viewport;  // none: this object
    bool horizontal = true;
    bool vertical = true;
    UiEvent<Vec2> onValueChanged;  // the new normalised position

    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);  // each axis kept within 0 to 1
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float x);
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y);

    // A pointer drag by a distance in pixels.
    void ScrollBy(Vec2 screenDelta);

  private:
    bool Frames(Rect& view, Rect& contentRect) const;
    float AxisPosition(int axis) const;
    void SetAxis(int axis, float position);
    void MoveContent(Vec2 canvasDelta);
};

}  // namespace engine
