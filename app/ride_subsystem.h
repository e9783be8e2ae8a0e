#pragma once

namespace app {

// The ride's part of the app: the scenario command slider (moves a slider widget as a drag
// would) and the "ride" state-dump section (each course's slider, the player's cart, each piece's
// targets, the wheel animation and every cart of the level).
void RegisterRideSubsystem();

}  // namespace app
