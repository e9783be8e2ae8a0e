#include "engine/core/engine.h"
#include "game/play/game_manager.h"
#include "game/scenes/scenes.h"

namespace game {

void BuildInGameScene() {
    engine::Object& gm = engine::Object::Create("GameManager");
    gm.AddComponent<GameManager>();
}

}  // namespace game
