#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/signal.h"

namespace engine {

class Engine;
class Object;
class Selectable;

// Drives the widgets with a gamepad (a per-engine service, started by the first canvas, run at
// frame step 1 after the pointer router). While the pad is the last device used, one widget
// holds the focus, shown by a frame around it:
//  - the d-pad or the left stick moves the focus to the nearest widget in that direction, by
//    where the widgets are on the screen now (so it follows whatever layout the pages have);
//  - A clicks the focused button; left and right on a focused slider move its value a tenth;
//  - the shoulder buttons scroll the scroll view the focus is in by most of a page;
//  - B is the back key (Input::BackPressed), handled by the pages themselves.
// The widgets the focus can reach are the interactable buttons and sliders that a pointer could
// press now: shown, and topmost at their centre (so a popup keeps the focus on itself), or
// inside a scroll view that is itself reachable (the focus scrolls them into view). Controls
// with padFocus off (touch-only ones) are left out; pad-only widgets (Selectable::padOnly) count
// while no widget a pointer could press covers their centre. When the focused widget goes (its
// page changed), the focus moves to a reachable widget marked padFirst (the page's main button),
// else to the one nearest to it, or the first; a focus placed so waits only for the main button:
// the widgets of a page that tweens in come within reach one after another, and the main button
// takes the focus when it comes, unless the player has moved it or pressed A on it meanwhile (so
// the arrow that steps through a list keeps it).
class FocusNavigator {
  public:
    FocusNavigator();
    ~FocusNavigator();
    FocusNavigator(const FocusNavigator&) = delete;
    FocusNavigator& operator=(const FocusNavigator&) = delete;

    static FocusNavigator& Get();  // the current engine's, created on first use

    // The pointer id of the taps the pad makes into the 3D view.
    static constexpr int kPadPointerId = -2;
    // Taps the 3D view at a widget's centre as a pointer press there that meets no widget does
    // (the press of a pad-only widget standing over an object of the view); the number of tap
    // handlers called.
    static int TapWorldUnder(const Object& widget);

    // Off while the pad drives (the stick steers, A is the handbrake): no focus, no moves.
    bool suspended = false;

    // One frame's pad input; run by the navigator's frame hook.
    void Process();

    // The widgets the focus can reach now, in reading order (rows from the top, each from the
    // left).
    std::vector<Object*> Reachable() const;
    // The focused widget while the focus shows, else null.
    Object* Focused() const;
    // Moves the focus to the nearest reachable widget in a direction (screen axes, y up); false
    // when there is none that way. Gives the focus to the first widget when none has it.
    bool Move(Vec2 direction);
    void Focus(Object* widget);
    // The pad is the last device used and the navigator is not suspended.
    bool Showing() const;

  private:
    void Validate(const std::vector<Object*>& reachable);
    void Press();
    void Shoulder(int side);
    void Step(Selectable& slider, int side);
    void ShowRing(Object* widget);
    void ScrollIntoView(Object& widget);

    Ref<Object> focused_;
    Ref<Object> ring_;
    Vec2 lastCentre_{0, 0};
    bool hadFocus_ = false;
    bool stopGap_ = false;  // the focus is where it fell, not where a move or a main button put it
    Vec2 heldDirection_{0, 0};
    double repeatAt_ = 0;
    Engine* engine_;
    Connection hook_;
};

}  // namespace engine
