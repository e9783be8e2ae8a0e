#pragma once

namespace game {

// Dresses the ad network's consent form in the game's look: a rounded cream panel under a
// ribbon, bold text and the game's own buttons (the form's texts and buttons stay as they are).
void UseGameConsentLook();

}  // namespace game
