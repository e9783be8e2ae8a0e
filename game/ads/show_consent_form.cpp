/*
 * Ties a button to the consent form: Start connects the press, the press asks for the form, and
 * the form's callback sets again whether the button can be pressed.
 */
#include "game/ads/show_consent_form.h"

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "sdk/adnet/consent.h"

namespace game {

void ShowConsentForm::Start() {
    if (engine::Button* button = _privacyButton.Get()) {
        button->onClick.AddListener(*this, [this] { ShowPrivacyOptionsForm(); });
    }
}

void ShowConsentForm::UpdatePrivacyButton() {
    if (engine::Button* button = _privacyButton.Get()) {
        button->interactable =
            sdk::adnet::ConsentInformation::ConsentStatus() == sdk::adnet::ConsentStatus::Required;
    }
}

void ShowConsentForm::ShowPrivacyOptionsForm() {
    engine::Log::Info("Showing privacy options form.");
    engine::Ref<ShowConsentForm> self(this);
    sdk::adnet::ConsentForm::LoadAndShowConsentFormIfRequired(
        [self](const sdk::adnet::FormError* error) {
            // An error is only logged; the button is still brought up to date below.
            if (error) {
                engine::Log::Error("Error showing privacy options form with error: " +
                                   error->message);
            }
            // The callback may come after this component is gone, so component and button are both
            // tested, and either one missing skips the update.
            ShowConsentForm* s = self.Get();
            if (engine::Button* button = s ? s->_privacyButton.Get() : nullptr) {
                button->interactable =
                    sdk::adnet::ConsentInformation::PrivacyOptionsRequirementStatus() ==
                    sdk::adnet::PrivacyOptionsRequirementStatus::Required;
            }
        });
}

}  // namespace game
