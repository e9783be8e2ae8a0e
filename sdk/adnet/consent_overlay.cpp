/*
 * Builds the consent form as a layer of its own and removes it again on destruction. The look is
 * one shared value, read while a form is being built, so SetLook leaves an open form as it is. An
 * answer goes to the runtime, which owns the overlay, takes its callback, deletes it and calls
 * back in a later frame.
 */
#include "sdk/adnet/consent_overlay.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "sdk/adnet/ad_widgets.h"
#include "sdk/adnet/runtime.h"

namespace sdk::adnet {

namespace {

ConsentLook& CurrentLook() {
    static ConsentLook look;
    return look;
}

engine::Button& Answer(engine::Object& parent, const char* name, float x, const char* caption,
                       const std::string& sprite, engine::Color color, engine::Color ink,
                       const ConsentLook& look) {
    // The caption stays empty because PushButton takes no text size or colour; the label added
    // below carries the visible text.
    engine::Button& b = widgets::PushButton(parent, name, {0.5f, 0}, {x, 50}, {240, 56}, {}, color);
    b.GetObject().GetComponent<engine::Image>()->sprite = sprite;
    engine::Text& t = widgets::Label(b.GetObject(), "Text", {0.5f, 0.5f}, {0, 0}, {230, 52},
                                     caption, look.buttonTextSize, ink);
    t.bold = look.bold;
    return b;
}

}  // namespace

void ConsentOverlay::SetLook(const ConsentLook& look) {
    CurrentLook() = look;
}

const ConsentLook& ConsentOverlay::Look() {
    return CurrentLook();
}

ConsentOverlay::ConsentOverlay(std::function<void(const FormError*)> dismissed, double now)
    : dismissed_(std::move(dismissed)), openedAt_(now) {
    using namespace widgets;
    const ConsentLook& look = CurrentLook();
    engine::Object& root = Layer("ConsentForm", kSortOrder);
    root_ = &root;
    FullPanel(root, "ConsentBackground", look.shade);
    engine::Image& panel =
        Panel(root, "ConsentPanel", look.panelAnchor, look.panelOffset, look.panelSize, look.panel);
    panel.sprite = look.panelSprite;
    engine::Object& p = panel.GetObject();
    // A fully transparent band, the default, is not created at all. Otherwise a 620 wide panel
    // gets a band of 620 * 0.8 = 496 units.
    if (look.titleBand.a > 0) {
        engine::Image& band = Panel(p, "ConsentTitleBand", {0.5f, 1}, {0, -30},
                                    {look.panelSize.x * 0.8f, 60}, look.titleBand);
        band.sprite = look.titleBandSprite;
        band.raycastTarget = false;
    }
    engine::Text& title = Label(p, "ConsentTitle", {0.5f, 1}, {0, -40}, {look.panelSize.x - 40, 40},
                                "Your privacy choices", look.titleSize, look.title);
    title.bold = look.bold;
    Label(p, "ConsentText", {0.5f, 0.5f}, {0, 20}, {look.panelSize.x - 40, 120},
          "This game and its ad partners use data from this device to show ads. "
          "Do you agree to personalised ads?",
          look.textSize, look.text);
    // Centred at -140 and 140 and 240 wide, the buttons span -260 to -20 and 20 to 260, leaving a
    // gap of 40. The listeners capture nothing, since answering destroys this overlay.
    Answer(p, "ConsentAccept", -140, "Consent", look.acceptSprite, look.accept, look.acceptText,
           look)
        .onClick.AddListener([] { Runtime::Get().AnswerConsentForm(true); });
    Answer(p, "ConsentReject", 140, "Do not consent", look.rejectSprite, look.reject,
           look.rejectText, look)
        .onClick.AddListener([] { Runtime::Get().AnswerConsentForm(false); });
}

ConsentOverlay::~ConsentOverlay() {
    // The layer may already have gone with its scene at shutdown.
    if (engine::Object* root = root_.Get()) engine::Game().Destroy(*root);
}

}  // namespace sdk::adnet
