#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/signal.h"

namespace engine {

class Component;
struct Touch;

// Turns the frame's pointers into widget events (a per-engine service, started by the first
// canvas). It runs at frame step 1, right after the input has been read:
//  - a press goes to the press target under the pointer (ui::PressTargetOf): a pointer handler
//    gets OnPointerDown, a slider moves its value to the pointer;
//  - a button clicks when the same pointer is released over the same button it was pressed on
//    (it may leave and come back in between) and the button is interactable;
//  - a drag goes to the drag target (ui::DragTargetOf): pointer handlers and sliders follow the
//    pointer from the first move, a scroll view once the pointer has moved kDragThreshold pixels
//    from where it was pressed; a scroll drag that starts on a button cancels its click;
//  - a press that hits no widget is a tap into the 3D view (engine::TapWorldAt);
//  - the release reaches the pointer handler that got the press, wherever the pointer is then.
// Every pointer (the mouse and each finger) is followed on its own.
class PointerRouter {
  public:
    static constexpr float kDragThreshold = 10;  // pixels

    PointerRouter();
    ~PointerRouter();
    PointerRouter(const PointerRouter&) = delete;
    PointerRouter& operator=(const PointerRouter&) = delete;

    static PointerRouter& Get();  // the current engine's, created on first use

    // One frame's pointers; run by the router's frame hook.
    void Process();

    // Whether a pointer that is in use this frame (a pressed mouse, a finger) was over a raycast
    // target when the frame's input was read; the hovering mouse does not count.
    bool IsPointerOverUI() const { return !overUi_.empty(); }
    bool IsPointerOverUI(int pointerId) const;
    // The component that a held pointer pressed, while its press stands (null otherwise).
    Component* Pressed(int pointerId) const;

  private:
    struct Press {
        int id = 0;
        Ref<Component> press;
        Ref<Component> drag;
        Vec2 pressPosition{0, 0};
        Vec2 last{0, 0};
        bool dragging = false;
        bool clickable = true;
    };

    void Down(const Touch& t);
    void Move(const Touch& t);
    void Up(const Touch& t);
    void StartDrag(Press& p, Vec2 position);
    Press* Find(int id);

    std::vector<Press> presses_;
    std::vector<int> overUi_;
    Connection hook_;
};

}  // namespace engine
