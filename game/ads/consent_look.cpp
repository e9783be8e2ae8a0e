#include "game/ads/consent_look.h"

#include "game/kit/widget_kit.h"
#include "sdk/adnet/consent_overlay.h"

namespace game {

void UseGameConsentLook() {
    namespace pal = kit::palette;
    sdk::adnet::ConsentLook look;
    look.panelSprite = "panel_round";
    look.titleBandSprite = "ribbon";
    look.acceptSprite = "button_green";
    look.rejectSprite = "button_blue";
    // A light shade, and the panel low on the screen, under the boot screen's title: the game
    // that asks stays in sight.
    look.shade = pal::dark.WithAlpha(0.3f);
    look.panel = pal::panel;
    look.titleBand = pal::deepBlue;
    look.title = pal::white;
    look.text = pal::dark;
    look.accept = pal::green;
    look.acceptText = pal::white;
    look.reject = pal::blue;
    look.rejectText = pal::white;
    look.panelSize = {640, 270};
    look.panelAnchor = {0.5f, 0};
    look.panelOffset = {0, 10};
    look.titleSize = 28;
    look.textSize = 18;
    look.buttonTextSize = 20;
    look.bold = true;
    sdk::adnet::ConsentOverlay::SetLook(look);
}

}  // namespace game
