#pragma once

namespace app {

// The post-level rewards' part of the app: the scenario commands tap (a press on an object of
// the 3D view) and expect-active, and the "rewards" state-dump section.
void RegisterRewardsSubsystem();

}  // namespace app
