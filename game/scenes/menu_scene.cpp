#include "engine/core/engine.h"
#include "game/menu/menu.h"
#include "game/scenes/scenes.h"

namespace game {

void BuildMenuScene() {
    engine::Object& menu = engine::Object::Create("Menu");
    menu.AddComponent<Menu>();
}

}  // namespace game
