#pragma once

#include <string>

namespace game {

// The web addresses the game links to. Each is a setting: a web address stored as text under its
// key replaces the default; anything else stored there is ignored (with an error line), so a
// broken save cannot make a button open a file or a program.
inline constexpr const char* kStorePageKey = "StorePageAddress";          // the rate buttons
inline constexpr const char* kDeveloperPageKey = "DeveloperPageAddress";  // more-games buttons
inline constexpr const char* kDefaultStorePage = "https://trailpark.example/store";
inline constexpr const char* kDefaultDeveloperPage = "https://trailpark.example/games";

// The game's page in the application store.
std::string GameStorePage();
// The developer's page in the application store.
std::string DeveloperPage();

}  // namespace game
