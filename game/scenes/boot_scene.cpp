#include "engine/core/engine.h"
#include "game/ads/ad_controller.h"
#include "game/ads/admob_manager.h"
#include "game/ads/call_backs_controller.h"
#include "game/ads/consent_look.h"
#include "game/scenes/boot_screen.h"
#include "game/scenes/scenes.h"

namespace game {

// The boot scene holds the long-lived advertising objects: the facade on its own object, and the
// reward router (with the ad manager) on a second one. Both survive every scene load. The boot
// screen shows the title and the progress towards the menu; the consent form wears the game's
// look.
void BuildBootScene() {
    UseGameConsentLook();
    BuildBootScreen();

    engine::Object& facade = engine::Object::Create("AdController");
    AdController& controller = facade.AddComponent<AdController>();

    engine::Object& ads = engine::Object::Create("AdsManager");
    ads.AddComponent<CallBacksController>();
    ads.AddComponent<AdmobManager>().adController = &controller;
}

}  // namespace game
