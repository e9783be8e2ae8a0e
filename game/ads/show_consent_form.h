#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Button;
}

namespace game {

// Binds a privacy button: pressing it shows the consent form again, and the button is
// interactable only while the consent module asks for it.
class ShowConsentForm : public engine::Component {
  public:
    engine::Ref<engine::Button> _privacyButton;  // may be empty

    void Start() override;
    void UpdatePrivacyButton();
    void ShowPrivacyOptionsForm();

    ENGINE_CALLABLE(ShowConsentForm, UpdatePrivacyButton, ShowPrivacyOptionsForm)
};

}  // namespace game
