// The render tests draw and play the game's own pictures and sounds: they are handed to the
// engine before the first test, as the app does at start.
#include <gtest/gtest.h>

#include "content/art/game_art.h"

namespace {

class GameArt : public ::testing::Environment {
  public:
    void SetUp() override { game::RegisterGameArt(); }
};

[[maybe_unused]] ::testing::Environment* const kGameArt =
    ::testing::AddGlobalTestEnvironment(new GameArt);

}  // namespace
