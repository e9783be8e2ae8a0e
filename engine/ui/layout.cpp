/*
 * Works out where widgets are by walking the object tree afresh on each query, with no stored
 * layout. SpaceOf starts from the root canvas and applies ChildSpace once for each object down to
 * the widget; the rectangle and position queries convert its result to canvas units or pixels.
 * SetWidgetPosition runs the same mapping backwards, from a canvas point to a change in the
 * parent's units.
 */
#include "engine/ui/layout.h"

#include <vector>

#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"

namespace engine::ui {

// The climb goes on past the first canvas and overwrites it, so with nested canvases the outermost
// is returned.
Canvas* RootCanvas(const Object& obj) {
    Canvas* found = nullptr;
    for (const Object* o = &obj; o; o = o->Parent()) {
        if (auto* c = o->GetComponent<Canvas>()) found = c;
    }
    return found;
}

WidgetSpace CanvasSpace(const Canvas* canvas) {
    WidgetSpace space;
    if (!canvas) {
        space.rect = {{0, 0},
                      {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}};
        return space;
    }
    space.rect = {{0, 0}, canvas->Size()};
    const Vec3 s = canvas->GetObject().LocalScale();
    const Vec2 scale(s.x, s.y);
    const Vec2 centre = space.rect.Center();
    // Keeps the centre in place under the scale: a canvas 200 wide at scale 0.5 gets offset 50, so
    // its edges land on 50 and 150.
    space.offset = centre * (Vec2(1, 1) - scale);
    space.scale = scale;
    return space;
}

// The offset is chosen so that the pivot maps to the same canvas point whatever the child's own
// scale. With an unscaled parent, pivot 100 and scale 2, the offset is -100: local 100 stays at
// 100 and local 110 goes to 120.
WidgetSpace ChildSpace(const WidgetSpace& parent, const Object& child) {
    WidgetSpace space;
    Vec2 pivot;
    if (const auto* rt = child.GetComponent<RectTransform>()) {
        space.rect = rt->RectIn(parent.rect);
        pivot = rt->PivotPoint(space.rect);
    } else {
        const Vec3 p = child.LocalPosition();
        space.rect = {parent.rect.min + Vec2(p.x, p.y), parent.rect.size};
        pivot = space.rect.Center();
    }
    const Vec3 s3 = child.LocalScale();
    const Vec2 s(s3.x, s3.y);
    // parent.offset + parent.scale × (pivot + s × (x − pivot))
    space.offset = parent.offset + parent.scale * pivot * (Vec2(1, 1) - s);
    space.scale = parent.scale * s;
    return space;
}

WidgetSpace SpaceOf(const Object& widget) {
    const Canvas* canvas = RootCanvas(widget);
    const Object* top = canvas ? &canvas->GetObject() : nullptr;
    std::vector<const Object*> chain;  // from the widget up to (not including) the top
    for (const Object* o = &widget; o && o != top; o = o->Parent())
        chain.push_back(o);
    WidgetSpace space = CanvasSpace(canvas);
    // Runs from the top down, because each space is computed from its parent's.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        space = ChildSpace(space, **it);
    return space;
}

Rect WorldRect(const Object& widget) {
    return SpaceOf(widget).CanvasRect();
}

float PixelsPerUnit(const Object& widget) {
    const Canvas* canvas = RootCanvas(widget);
    return canvas ? canvas->ScaleFactor() : 1.0f;
}

Rect ScreenRect(const Object& widget) {
    return WorldRect(widget).Scaled(PixelsPerUnit(widget));
}

Vec2 ScreenToCanvas(const Object& widget, Vec2 screenPoint) {
    return screenPoint / PixelsPerUnit(widget);
}

Vec2 WidgetPosition(const Object& widget) {
    const WidgetSpace space = SpaceOf(widget);
    const auto* rt = widget.GetComponent<RectTransform>();
    return space.ToCanvas(rt ? rt->PivotPoint(space.rect) : space.rect.Center());
}

void SetWidgetPosition(Object& widget, Vec2 canvasPoint) {
    const Canvas* canvas = RootCanvas(widget);
    if (canvas && &canvas->GetObject() == &widget) return;  // a canvas covers the screen
    const Object* parent = widget.Parent();
    const WidgetSpace outer = parent ? SpaceOf(*parent) : CanvasSpace(nullptr);
    // A zero scale on either axis would be divided by below, so a widget under a hidden parent is
    // left where it is.
    if (outer.Hidden()) return;
    // The gap is in canvas units but the position is stored in the parent's, so a gap of 30 under
    // scale 0.5 becomes 60. The widget's own scale plays no part, since it leaves the pivot fixed.
    const Vec2 local = (canvasPoint - WidgetPosition(widget)) / outer.scale;
    if (auto* rt = widget.GetComponent<RectTransform>()) {
        rt->anchoredPosition += local;
    } else {
        widget.SetLocalPosition(widget.LocalPosition() + Vec3(local, 0));
    }
}

Object& CreateWidget(std::string name, Object* parent) {
    Object& obj = Object::Create(std::move(name), parent);
    obj.AddComponent<RectTransform>();
    return obj;
}

}  // namespace engine::ui
