#pragma once

#include <filesystem>

namespace game {

// Where the game's data files are: the folder "content" next to the executable when there is
// one (an installed game), else the source tree's (TRAILPARK_SOURCE_DIR "/content", builds run
// from the tree). The one place that decides it.
std::filesystem::path ContentDir();

}  // namespace game
