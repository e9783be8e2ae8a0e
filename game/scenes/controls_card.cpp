/*
 * Lays out a title and a column of blank text lines on a translucent panel, hands the lines and
 * the panel to the page's LoadingControls, and leaves the panel hidden.
 */
#include "game/scenes/controls_card.h"

#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/kit/widget_kit.h"
#include "game/play/controls_hint.h"

namespace game {

void BuildControlsCard(engine::Object& page, engine::Vec2 at) {
    namespace pal = kit::palette;
    engine::Image& back = kit::Picture(page, "ControlsCard", at, {1560, 280}, "panel_round",
                                       pal::dark.WithAlpha(0.55f));
    back.raycastTarget = false;
    engine::Object& card = back.GetObject();
    kit::Label(card, "ControlsTitle", {0, 100}, {600, 56}, "CONTROLS", 44, pal::yellow);
    auto& shown = page.AddComponent<LoadingControls>();
    // This needs a name for every entry of shown.lines, whose size bounds the loop.
    const char* names[] = {"ControlsDrive", "ControlsGear", "ControlsGoal"};
    for (std::size_t i = 0; i < shown.lines.size(); ++i) {
        // The lines run downwards: 30, -32, -94.
        const float y = 30 - 62 * static_cast<float>(i);
        shown.lines[i] = &kit::Label(card, names[i], {0, y}, {1500, 58}, "", 38, pal::white);
    }
    shown.card = &card;
    card.SetActive(false);
}

}  // namespace game
