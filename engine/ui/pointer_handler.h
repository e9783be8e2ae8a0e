#pragma once

#include "engine/core/math.h"

namespace engine {

// One pointer's event: its id (kMousePointerId for the mouse, 0 up for fingers), where it is in
// screen pixels, and how far it moved since the last event of that pointer.
struct PointerEvent {
    int id = 0;
    Vec2 position{0, 0};
    Vec2 delta{0, 0};
};

// A component that wants the raw pointer: on-screen pedals, a steering wheel. Mixed into a
// component (class Pedal : public Component, public IPointerHandler). The pointer router calls it
// when a press lands on its object or on a widget under it that has no handler of its own:
// OnPointerDown on the press, OnDrag on every move while held (anywhere on the screen), and
// OnPointerUp on the release (anywhere on the screen). Only an active and enabled component is
// called.
class IPointerHandler {
  public:
    virtual ~IPointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent& /*event*/) {}
    virtual void OnPointerUp(const PointerEvent& /*event*/) {}
    virtual void OnDrag(const PointerEvent& /*event*/) {}
};

}  // namespace engine
