/*
 * Turns each frame's pointers into presses, drags and clicks on widgets. Process hit-tests the
 * pointers, then sends each by its phase to Down, Move or Up, which share one Press record per
 * pointer id. A press can have separate press and drag targets; once a drag with a different
 * target starts, the press target is let go and no click follows. A press that hits no widget goes
 * to the 3D view.
 */
#include "engine/ui/pointer_router.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/physics/object_tap.h"
#include "engine/ui/button.h"
#include "engine/ui/hit_test.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/pointer_targets.h"
#include "engine/ui/screen.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"

namespace engine {
namespace {

// IPointerHandler is not a Component, so the cast succeeds only for a class that derives from
// both. Null or disabled components give null.
IPointerHandler* HandlerOf(Component* c) {
    return c && c->IsActiveAndEnabled() ? dynamic_cast<IPointerHandler*>(c) : nullptr;
}

// Other drag targets, such as a scroll view, wait for the threshold, so a button inside one can
// still be clicked.
bool DragsAtOnce(Component* c) {
    return dynamic_cast<IPointerHandler*>(c) || dynamic_cast<Slider*>(c);
}

}  // namespace

PointerRouter::PointerRouter() {
    // The input's own hook goes first, so the router sees this frame's pointers.
    Input::State();
    hook_ = Engine::Current().AddHook(FramePhase::Input, [this] { Process(); });
}

PointerRouter::~PointerRouter() {
    // The hook's callback holds this, so it must not outlive the router.
    hook_.Disconnect();
}

PointerRouter& PointerRouter::Get() {
    return Engine::Current().Service<PointerRouter>();
}

bool PointerRouter::IsPointerOverUI(int pointerId) const {
    return std::find(overUi_.begin(), overUi_.end(), pointerId) != overUi_.end();
}

// Also null once a drag has taken the pointer over from its press target.
Component* PointerRouter::Pressed(int pointerId) const {
    for (const auto& p : presses_) {
        if (p.id == pointerId) return p.press.Get();
    }
    return nullptr;
}

PointerRouter::Press* PointerRouter::Find(int id) {
    for (auto& p : presses_) {
        if (p.id == id) return &p;
    }
    return nullptr;
}

void PointerRouter::Process() {
    const std::vector<Touch> pointers = Input::Pointers();
    // The hit tests finish before any handler runs, because a handler may change the widgets.
    overUi_.clear();
    for (const Touch& t : pointers) {
        if (ui::HitTest(t.position)) overUi_.push_back(t.id);
    }
    for (const Touch& t : pointers) {
        switch (t.phase) {
            case TouchPhase::Began:
                Down(t);
                break;
            case TouchPhase::Moved:
                Move(t);
                break;
            case TouchPhase::Ended:
                Up(t);
                break;
            case TouchPhase::Stationary:
                break;
        }
    }
    // A pointer that went away unseen (it cannot in a normal run) leaves no press behind.
    std::erase_if(presses_, [&](const Press& p) {
        return std::none_of(pointers.begin(), pointers.end(),
                            [&](const Touch& t) { return t.id == p.id; });
    });
}

void PointerRouter::Down(const Touch& t) {
    // Keeps one record per id, which Find relies on.
    std::erase_if(presses_, [&](const Press& p) { return p.id == t.id; });
    const Object* hit = ui::HitTest(t.position);
    // A press beside every widget reaches into the 3D view.
    if (!hit) {
        const Vec2 screen{static_cast<float>(Screen::Width()),
                          static_cast<float>(Screen::Height())};
        TapWorldAt(t.position, screen, t.id);
    }
    Component* press = ui::PressTargetOf(hit);
    Component* drag = ui::DragTargetOf(hit);
    Press p;
    p.id = t.id;
    p.press = press;
    p.drag = drag;
    p.pressPosition = p.last = t.position;
    presses_.push_back(p);

    if (IPointerHandler* h = HandlerOf(press)) {
        h->OnPointerDown({t.id, t.position, {0, 0}});
    } else if (auto* s = dynamic_cast<Slider*>(press); s && s->IsInteractable()) {
        s->SetValueFromScreenPoint(t.position);
    }
    // The list holds a copy of p, so the drag must start on the stored record.
    if (Press* stored = Find(t.id); stored && drag && DragsAtOnce(drag)) {
        StartDrag(*stored, t.position);
    }
}

void PointerRouter::StartDrag(Press& p, Vec2 position) {
    p.dragging = true;
    Component* press = p.press.Get();
    if (press == p.drag.Get()) return;
    // The drag takes the pointer over from the press: no click, and the press is let go.
    p.clickable = false;
    // Cleared so that Up finds no press target and cannot send it a second OnPointerUp.
    p.press.Reset();
    if (IPointerHandler* h = HandlerOf(press)) h->OnPointerUp({p.id, position, {0, 0}});
}

void PointerRouter::Move(const Touch& t) {
    Press* p = Find(t.id);
    if (!p || !p->drag.Alive()) return;
    if (!p->dragging) {
        if (glm::length(t.position - p->pressPosition) < kDragThreshold) return;
        StartDrag(*p, t.position);
    }
    const Vec2 delta = t.position - p->last;
    // last stays at the press point until the drag starts, so no movement is lost: pressed at x
    // 100, below the threshold at 103 and past it at 112, the first delta is 12, not 9.
    p->last = t.position;
    if (delta == Vec2(0, 0)) return;
    Component* drag = p->drag.Get();
    if (!drag || !drag->IsActiveAndEnabled()) return;
    if (IPointerHandler* h = HandlerOf(drag)) {
        h->OnDrag({t.id, t.position, delta});
    } else if (auto* s = dynamic_cast<Slider*>(drag)) {
        if (s->IsInteractable()) s->SetValueFromScreenPoint(t.position);
    } else if (auto* sr = dynamic_cast<ScrollRect*>(drag)) {
        sr->ScrollBy(delta);
    }
}

void PointerRouter::Up(const Touch& t) {
    if (!Find(t.id)) return;
    Move(t);  // a last movement before the release
    // Move can run handlers and start a drag, so the record is looked up again.
    Press* found = Find(t.id);
    if (!found) return;
    const Press p = *found;
    // Removed before the callbacks, which then see this pointer as released; p is a copy and stays
    // valid.
    std::erase_if(presses_, [&](const Press& q) { return q.id == t.id; });

    const PointerEvent ev{t.id, t.position, {0, 0}};
    Component* press = p.press.Get();
    if (IPointerHandler* h = HandlerOf(press)) h->OnPointerUp(ev);
    // A target that is both press and drag has already had its OnPointerUp above.
    if (p.dragging && p.drag.Get() != press) {
        if (IPointerHandler* h = HandlerOf(p.drag.Get())) h->OnPointerUp(ev);
    }
    auto* button = dynamic_cast<Button*>(press);
    if (!p.clickable || !button || !button->IsInteractable()) return;
    // Tested afresh at the release point: letting go off the button cancels the click.
    if (ui::PressTargetOf(ui::HitTest(t.position)) == button) button->Click();
}

}  // namespace engine
