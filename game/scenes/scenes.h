#pragma once

namespace engine {
class Engine;
}

namespace game {

inline constexpr int kBootSceneIndex = 0;
inline constexpr int kMenuSceneIndex = 1;
inline constexpr int kInGameSceneIndex = 2;
inline constexpr int kShowcaseSceneIndex = 3;

// The scene list: build index 0 "Boot", 1 "Menu", 2 "InGame", 3 "Showcase" (every vehicle side
// by side, for looking the models over; no page leads there).
void RegisterScenes(engine::Engine& engine);

// Each scene laid out in code.
void BuildBootScene();
void BuildMenuScene();
void BuildInGameScene();
void BuildShowcaseScene();

}  // namespace game
