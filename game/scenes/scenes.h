#pragma once

namespace engine {
class Engine;
}

namespace game {

inline constexpr int kBootSceneIndex = 0;
inline constexpr int kMenuSceneIndex = 1;
inline constexpr int kInGameSceneIndex = 2;

// The scene list: build index 0 "Boot", 1 "Menu", 2 "InGame".
void RegisterScenes(engine::Engine& engine);

// Each scene laid out in code.
void BuildBootScene();
void BuildMenuScene();
void BuildInGameScene();

}  // namespace game
