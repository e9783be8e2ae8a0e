#pragma once

namespace engine {

class Component;
class Object;

namespace ui {

// Which component of a widget tree takes a pointer's events, found from the hit object up
// through its ancestors; only active and enabled components count. A press goes to the nearest
// pointer handler, button or slider; a drag to the nearest pointer handler, slider or scroll
// view (so a press on a button inside a scroll view clicks the button, and dragging it scrolls).
Component* PressTargetOf(const Object* hit);
Component* DragTargetOf(const Object* hit);

}  // namespace ui
}  // namespace engine
