#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

// File name of the preferences database inside the data directory.
inline constexpr std::string_view kPrefsFileName = "prefs.db";

// The user's data directory for the game: $XDG_DATA_HOME/trailpark when that variable is set
// and not empty, else $HOME/.local/share/trailpark (the place SDL's preference path gives on
// Linux). Without HOME, the home directory comes from the password database.
std::filesystem::path DefaultDataDir();

}  // namespace engine
