#pragma once

namespace app {

// Driving by touch: the scenario commands hold-control, drag, touch-down, touch-move, touch-up,
// tilt, steering-mode and panel-autopilot, and the "panel" state-dump section.
void RegisterTouchSubsystem();
// The solution path driven by pointer events on the panel: touch-autopilot, mouse-autopilot.
void RegisterPointerPilot();

}  // namespace app
