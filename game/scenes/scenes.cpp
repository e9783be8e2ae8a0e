/*
 * Hands the engine the four scene builders under their fixed build indices, and turns the button
 * paths of a page's row into focus marks on the built objects. Marking looks each path up under
 * the root, so it has to run after that root's buttons exist.
 */
#include "game/scenes/scenes.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/selectable.h"
#include "game/scenes/page_table.h"

namespace game {

void RegisterScenes(engine::Engine& engine) {
    engine.RegisterScene(kBootSceneIndex, "Boot", BuildBootScene);
    engine.RegisterScene(kMenuSceneIndex, "Menu", BuildMenuScene);
    engine.RegisterScene(kInGameSceneIndex, "InGame", BuildInGameScene);
    engine.RegisterScene(kShowcaseSceneIndex, "Showcase", BuildShowcaseScene);
}

void MarkMainButtons(engine::Object& root, const std::array<const char*, 3>& paths) {
    for (const char* path : paths) {
        // A row with fewer than three main buttons leaves null slots, which are passed over
        // without an error.
        if (!path) continue;
        engine::Object* button = root.Find(path);
        auto* s = button ? button->GetComponent<engine::Selectable>() : nullptr;
        if (s) {
            s->padFirst = true;
        } else {
            engine::Log::Error("Page " + root.name + ": no main button " + path);
        }
    }
}

}  // namespace game
