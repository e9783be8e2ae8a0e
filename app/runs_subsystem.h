#pragma once

namespace app {

// The recorded runs' part of the app: the "runs" state-dump section (the steps recorded so far,
// the ghost and where it is, a running replay, and the played level's records).
void RegisterRunsSubsystem();

}  // namespace app
