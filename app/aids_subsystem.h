#pragma once

namespace app {

// The driving aids' part of the app: the "aids" state-dump section (the parking sensors'
// gaps and beep, the bay guide, the HUD's map, the camera view) and the scenario command camera.
void RegisterAidsSubsystem();

}  // namespace app
