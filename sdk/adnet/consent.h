#pragma once

#include <functional>
#include <string>
#include <vector>

namespace sdk::adnet {

// Where the consent module pretends the device is, for testing.
enum class DebugGeography { Disabled = 0, EEA = 1, NotEEA = 2 };

struct ConsentDebugSettings {
    DebugGeography debugGeography = DebugGeography::Disabled;
    std::vector<std::string> testDeviceHashedIds;  // the devices the debug geography applies to
};

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    ConsentDebugSettings consentDebugSettings;
};

enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
enum class PrivacyOptionsRequirementStatus { Unknown = 0, NotRequired = 1, Required = 2 };

// An error of the consent module.
struct FormError {
    int errorCode = 0;
    std::string message;
};

// The consent information of this device: updated from the network, cleared by Reset.
class ConsentInformation {
  public:
    // Asks for the current consent requirements; done runs once, with an error or null.
    static void Update(const ConsentRequestParameters& parameters,
                       std::function<void(const FormError*)> done);
    // Forgets the stored consent, so that the next update asks again.
    static void Reset();
    static sdk::adnet::ConsentStatus ConsentStatus();
    static sdk::adnet::PrivacyOptionsRequirementStatus PrivacyOptionsRequirementStatus();
    static bool CanRequestAds();
};

// The consent form.
class ConsentForm {
  public:
    // Shows the form when the last update found consent required and not yet given; dismissed
    // runs once when the form is closed or was not needed, with an error or null.
    static void LoadAndShowConsentFormIfRequired(std::function<void(const FormError*)> dismissed);
};

}  // namespace sdk::adnet
