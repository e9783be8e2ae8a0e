/*
 * Places a widget inside a given parent rectangle; the world and screen queries go through the
 * layout functions, which call RectIn at each level with a RectTransform.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/object.h"
#include "engine/ui/layout.h"

namespace engine {

void RectTransform::Stretch() {
    SetAnchors({0, 0}, {1, 1});
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
}

Rect RectTransform::RectIn(const Rect& parentRect) const {
    const Vec2 lo = parentRect.min + anchorMin * parentRect.size;
    const Vec2 hi = parentRect.min + anchorMax * parentRect.size;
    const Vec2 size = hi - lo + sizeDelta;
    const Vec3 local = GetObject().LocalPosition();
    // Across a parent from 0 to 200, anchors 0.25 and 0.75, sizeDelta 20 and pivot 0.5 give size
    // 120 and pivot 100: the widget spans 40 to 160.
    const Vec2 pivotAt = lo + (hi - lo) * pivot + anchoredPosition + Vec2(local.x, local.y);
    // A negative size (anchors apart less than sizeDelta shrinks them) collapses to nothing.
    const Vec2 clamped(std::max(size.x, 0.0f), std::max(size.y, 0.0f));
    return {pivotAt - pivot * clamped, clamped};
}

Rect RectTransform::WorldRect() const {
    return ui::WorldRect(GetObject());
}

Rect RectTransform::ScreenRect() const {
    return ui::ScreenRect(GetObject());
}

}  // namespace engine
