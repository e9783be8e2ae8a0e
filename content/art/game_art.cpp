/*
 * Registers the game's pictures first, then its sounds, in one call.
 */
#include "content/art/game_art.h"

namespace game {

void RegisterGameArt() {
    RegisterGamePictures();
    RegisterGameSounds();
}

}  // namespace game
