#pragma once

namespace app {

// Level play's part of the app: the scenario commands gear, drive, autopilot and expect-near,
// the "game" state-dump section, the options --level, --vehicle and --car-mode (store the choice
// and start straight in "InGame"), and the per-run statics of level play.
void RegisterPlaySubsystem();

}  // namespace app
