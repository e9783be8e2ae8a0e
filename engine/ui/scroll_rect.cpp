/*
 * Works out where the content lies against the view from their world rectangles, and scrolls by
 * shifting the content's anchored position. No scroll position is stored: each read measures the
 * rectangles again, so moves made elsewhere show up too. Setting and dragging both compute a
 * canvas-space shift, hand it to MoveContent, then compare positions before and after to decide
 * whether onValueChanged runs.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect.h"
#include "engine/ui/rect_transform.h"

namespace engine {

bool ScrollRect::Frames(Rect& view, Rect& contentRect) const {
    const Object* c = content.Get();
    // On false the output rectangles are left unset, so callers must return before using them.
    if (!c || !c->GetComponent<RectTransform>()) return false;
    const Object* v = viewport.Get();
    view = ui::WorldRect(v ? *v : GetObject());
    contentRect = ui::WorldRect(*c);
    return true;
}

float ScrollRect::AxisPosition(int axis) const {
    Rect view, rect;
    if (!Frames(view, rect)) return 0;
    const float extent = rect.size[axis] - view.size[axis];
    // Content that fits leaves no travel to divide by, so the answer is just 1 or 0.
    if (extent <= 0) return view.min[axis] > rect.min[axis] ? 1.0f : 0.0f;
    // With view.min 0, rect.min -50 and extent 200 this gives 0.25.
    return (view.min[axis] - rect.min[axis]) / extent;
}

Vec2 ScrollRect::NormalizedPosition() const {
    return {AxisPosition(0), AxisPosition(1)};
}

void ScrollRect::SetNormalizedPosition(Vec2 position) {
    const Vec2 before = NormalizedPosition();
    SetAxis(0, position.x);
    SetAxis(1, position.y);
    const Vec2 after = NormalizedPosition();
    // One event covers both axes, and a request that changes nothing stays silent.
    if (after != before) onValueChanged.Invoke(after);
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) {
    SetNormalizedPosition({x, VerticalNormalizedPosition()});
}

void ScrollRect::SetVerticalNormalizedPosition(float y) {
    SetNormalizedPosition({HorizontalNormalizedPosition(), y});
}

void ScrollRect::SetAxis(int axis, float position) {
    Rect view, rect;
    if (!Frames(view, rect)) return;
    const float extent = rect.size[axis] - view.size[axis];
    if (extent <= 0) return;
    const float p = std::clamp(position, 0.0f, 1.0f);
    Vec2 delta(0, 0);
    // The inverse of AxisPosition: p 0.5 with extent 200 wants the low edge at -100, so from -50
    // the shift is -50.
    delta[axis] = view.min[axis] - p * extent - rect.min[axis];
    MoveContent(delta);
}

void ScrollRect::ScrollBy(Vec2 screenDelta) {
    Rect view, rect;
    if (!Frames(view, rect)) return;
    const Vec2 before = NormalizedPosition();
    const Vec2 d = ui::ScreenToCanvas(GetObject(), screenDelta);
    Vec2 delta(0, 0);
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? horizontal : vertical)) continue;
        const float extent = rect.size[axis] - view.size[axis];
        if (extent <= 0) continue;
        // The content's low edge stays between view.min − extent and view.min.
        const float lo = view.min[axis] - extent;
        const float hi = view.min[axis];
        // From -50 with extent 200, a drag of 80 would reach 30 but stops at 0, a shift of 50.
        const float target = std::clamp(rect.min[axis] + d[axis], lo, hi);
        delta[axis] = target - rect.min[axis];
    }
    if (delta == Vec2(0, 0)) return;
    MoveContent(delta);
    const Vec2 after = NormalizedPosition();
    if (after != before) onValueChanged.Invoke(after);
}

void ScrollRect::MoveContent(Vec2 canvasDelta) {
    Object* c = content.Get();
    auto* rt = c ? c->GetComponent<RectTransform>() : nullptr;
    if (!rt) return;
    const Vec2 scale = c->Parent() ? ui::SpaceOf(*c->Parent()).scale : Vec2(1, 1);
    // A zero scale would make the division below meaningless, so the content stays put.
    if (scale.x == 0 || scale.y == 0) return;
    rt->anchoredPosition += canvasDelta / scale;
}

}  // namespace engine
