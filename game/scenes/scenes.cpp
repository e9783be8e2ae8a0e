/*
 * Hands the engine four scenes, each as a build index, a name and the function that will lay it
 * out.
 */
#include "game/scenes/scenes.h"

#include "engine/core/engine.h"

namespace game {

void RegisterScenes(engine::Engine& engine) {
    engine.RegisterScene(kBootSceneIndex, "Boot", BuildBootScene);
    engine.RegisterScene(kMenuSceneIndex, "Menu", BuildMenuScene);
    engine.RegisterScene(kInGameSceneIndex, "InGame", BuildInGameScene);
    engine.RegisterScene(kShowcaseSceneIndex, "Showcase", BuildShowcaseScene);
}

}  // namespace game
