#pragma once

namespace app {

// The gamepad's part of the app: the scenario commands pad, pad-hold, pad-stick,
// pad-autopilot and expect-focus, and the "pad" state-dump section (the last device, the
// focused widget, the rumble log).
void RegisterPadSubsystem();

}  // namespace app
