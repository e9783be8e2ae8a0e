#include "sdk/adnet/consent_overlay.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "sdk/adnet/ad_widgets.h"
#include "sdk/adnet/runtime.h"

namespace sdk::adnet {

ConsentOverlay::ConsentOverlay(std::function<void(const FormError*)> dismissed, double now)
    : dismissed_(std::move(dismissed)), openedAt_(now) {
    using namespace widgets;
    engine::Object& root = Layer("ConsentForm", kSortOrder);
    root_ = &root;
    FullPanel(root, "ConsentBackground", {0, 0, 0, 0.7f});
    engine::Image& panel =
        Panel(root, "ConsentPanel", {0.5f, 0.5f}, {0, 0}, {620, 320}, {0.97f, 0.97f, 0.97f, 1});
    engine::Object& p = panel.GetObject();
    const engine::Color ink{0.12f, 0.12f, 0.12f, 1};
    Label(p, "ConsentTitle", {0.5f, 1}, {0, -40}, {580, 40}, "Your privacy choices", 26, ink);
    Label(p, "ConsentText", {0.5f, 0.5f}, {0, 20}, {580, 120},
          "This game and its ad partners use data from this device to show ads. "
          "Do you agree to personalised ads?",
          16, ink);
    PushButton(p, "ConsentAccept", {0.5f, 0}, {-140, 50}, {240, 56}, "Consent",
               {0.30f, 0.60f, 0.95f, 1})
        .onClick.AddListener([] { Runtime::Get().AnswerConsentForm(true); });
    PushButton(p, "ConsentReject", {0.5f, 0}, {140, 50}, {240, 56}, "Do not consent",
               {0.85f, 0.85f, 0.85f, 1})
        .onClick.AddListener([] { Runtime::Get().AnswerConsentForm(false); });
}

ConsentOverlay::~ConsentOverlay() {
    if (engine::Object* root = root_.Get()) engine::Game().Destroy(*root);
}

}  // namespace sdk::adnet
