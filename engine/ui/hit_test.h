#pragma once

#include "engine/core/math.h"

namespace engine {

class Object;

namespace ui {

// The object of the topmost raycast-target graphic under a screen point (pixels, origin
// bottom-left), or null: topmost is last in draw order (see CollectDrawList), so hidden,
// inactive and zero-scaled widgets never count. A widget that is not interactable is still
// found: it catches the pointer, and the press does nothing.
Object* HitTest(Vec2 screenPoint);

// The interactable widget a press at the point would work: the nearest button, slider, scroll
// view or pointer handler at or above the hit object, or null when there is none or the nearest
// one is not interactable.
Object* InteractableAt(Vec2 screenPoint);

}  // namespace ui
}  // namespace engine
