/*
 * Finds which component should take a pointer at a screen point, in two stages: the draw list
 * gives the object hit, then a climb through its parents looks for a component that passes a
 * filter. The press, drag and interactable queries share that climb and differ in the filter.
 */
#include "engine/ui/hit_test.h"

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/pointer_targets.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"

namespace engine::ui {
namespace {

// Any match on a child beats one on its parent, and on one object the first in component order
// wins. A null start gives null, so a missed HitTest can be passed straight in.
template <class Pred>
Component* Nearest(const Object* from, Pred takes) {
    for (const Object* o = from; o; o = o->Parent()) {
        for (const auto& c : o->Components()) {
            if (c->IsActiveAndEnabled() && takes(c.get())) return c.get();
        }
    }
    return nullptr;
}

bool IsHandler(Component* c) {
    return dynamic_cast<IPointerHandler*>(c) != nullptr;
}

}  // namespace

Component* PressTargetOf(const Object* hit) {
    return Nearest(hit, [](Component* c) {
        return IsHandler(c) || dynamic_cast<Button*>(c) || dynamic_cast<Slider*>(c);
    });
}

Component* DragTargetOf(const Object* hit) {
    return Nearest(hit, [](Component* c) {
        return IsHandler(c) || dynamic_cast<Slider*>(c) || dynamic_cast<ScrollRect*>(c);
    });
}

Object* HitTest(Vec2 screenPoint) {
    const auto items = CollectDrawList();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (it->graphic->raycastTarget && it->screenRect.Contains(screenPoint)) {
            return &it->graphic->GetObject();
        }
    }
    return nullptr;
}

Object* InteractableAt(Vec2 screenPoint) {
    Component* c = Nearest(HitTest(screenPoint), [](Component* x) {
        return IsHandler(x) || dynamic_cast<Selectable*>(x) || dynamic_cast<ScrollRect*>(x);
    });
    if (!c) return nullptr;
    // Ends the search instead of climbing on: a non-interactable button in a scroll view gives
    // null, not the scroll view.
    if (auto* s = dynamic_cast<Selectable*>(c); s && !s->IsInteractable()) return nullptr;
    return &c->GetObject();
}

}  // namespace engine::ui
