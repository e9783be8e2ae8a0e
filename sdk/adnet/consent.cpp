/*
 * Keeps the simulated consent state, which lives in the runtime and is shared by the information
 * and form classes. Update must come first: its delayed answer decides whether consent is required
 * and sets both statuses. The form call then opens a form only while the status is Required, and
 * CanRequestAds reads the result. Reset returns everything to Unknown, after which a new Update is
 * needed.
 */
#include "sdk/adnet/consent.h"

#include <algorithm>

#include "engine/prefs/prefs.h"
#include "sdk/adnet/runtime.h"

namespace sdk::adnet {

namespace {
const char* GeographyName(DebugGeography g) {
    switch (g) {
        case DebugGeography::EEA:
            return "EEA";
        case DebugGeography::NotEEA:
            return "NotEEA";
        case DebugGeography::Disabled:
            break;
    }
    return "Disabled";
}

// Where consent is required: the player's region, unless this device is a listed test device
// and a debug geography is asked for.
bool ConsentRequiredFor(const ConsentRequestParameters& p, const SimulationSettings& s) {
    const auto& debug = p.consentDebugSettings;
    const auto& ids = debug.testDeviceHashedIds;
    // An empty device id never counts as a test device, whatever the list holds.
    const bool testDevice = !s.deviceHashedId.empty() &&
                            std::find(ids.begin(), ids.end(), s.deviceHashedId) != ids.end();
    // For a listed device, EEA gives true even when the settings say consent is not required, and
    // NotEEA gives false even when they say it is.
    if (testDevice && debug.debugGeography != DebugGeography::Disabled) {
        return debug.debugGeography == DebugGeography::EEA;
    }
    return s.consentRequired;
}
}  // namespace

void ConsentInformation::Update(const ConsentRequestParameters& parameters,
                                std::function<void(const FormError*)> done) {
    Runtime& rt = Runtime::Get();
    rt.Record(std::string("ConsentInformation.Update underAge=") +
              (parameters.tagForUnderAgeOfConsent ? "true" : "false") + " geography=" +
              GeographyName(parameters.consentDebugSettings.debugGeography) + " testDevices=" +
              std::to_string(parameters.consentDebugSettings.testDeviceHashedIds.size()));
    rt.lastConsentRequest = parameters;
    // The parameters are copied for the delayed answer, while the settings are read again when it
    // arrives, so a change made in between takes effect.
    rt.Schedule(rt.settings.consentLatency, [parameters, done = std::move(done)] {
        Runtime& r = Runtime::Get();
        // A failed update leaves both statuses as they were, so an earlier Obtained still allows
        // ad requests.
        if (r.settings.consentUpdateFails) {
            const FormError error{1, "Consent information update failed (simulated)."};
            if (done) done(&error);
            return;
        }
        const bool required = ConsentRequiredFor(parameters, r.settings);
        // The privacy status follows the requirement alone and stays Required after consent is
        // given, unlike the consent status below.
        r.privacyStatus = required ? PrivacyOptionsRequirementStatus::Required
                                   : PrivacyOptionsRequirementStatus::NotRequired;
        if (!required) {
            r.consentStatus = ConsentStatus::NotRequired;
        } else {
            r.consentStatus = r.consentGiven ? ConsentStatus::Obtained : ConsentStatus::Required;
        }
        // Called after both statuses are set, so the callback can use CanRequestAds at once.
        if (done) done(nullptr);
    });
}

void ConsentInformation::Reset() {
    Runtime& rt = Runtime::Get();
    rt.Record("ConsentInformation.Reset");
    // The flag in memory and the stored key are cleared together; leaving either would keep a
    // trace of the old answer.
    rt.consentGiven = false;
    engine::Prefs::Store().DeleteKey(Runtime::kConsentKey);
    rt.consentStatus = sdk::adnet::ConsentStatus::Unknown;
    rt.privacyStatus = sdk::adnet::PrivacyOptionsRequirementStatus::Unknown;
}

ConsentStatus ConsentInformation::ConsentStatus() {
    return Runtime::Get().consentStatus;
}

PrivacyOptionsRequirementStatus ConsentInformation::PrivacyOptionsRequirementStatus() {
    return Runtime::Get().privacyStatus;
}

bool ConsentInformation::CanRequestAds() {
    const auto s = Runtime::Get().consentStatus;
    return s == sdk::adnet::ConsentStatus::Obtained || s == sdk::adnet::ConsentStatus::NotRequired;
}

void ConsentForm::LoadAndShowConsentFormIfRequired(
    std::function<void(const FormError*)> dismissed) {
    Runtime& rt = Runtime::Get();
    rt.Record("ConsentForm.LoadAndShowConsentFormIfRequired");
    // Moves the callback into the queue, so it may be used once per call; each branch below either
    // uses it or hands the callback to the form. The error pointer is valid only while the
    // callback runs.
    auto later = [&rt, &dismissed](std::optional<FormError> error) {
        rt.Schedule(0, [error, dismissed = std::move(dismissed)] {
            if (dismissed) dismissed(error ? &*error : nullptr);
        });
    };
    // Unknown also ends here: before any update the callback gets null and no form opens, yet
    // CanRequestAds stays false.
    if (rt.consentStatus != ConsentStatus::Required) {
        later(std::nullopt);
    } else if (rt.settings.consentFormFails) {
        later(FormError{2, "Consent form could not be loaded (simulated)."});
    } else if (rt.ConsentFormView()) {
        later(FormError{3, "A consent form is already showing."});
    } else {
        rt.OpenConsentForm(std::move(dismissed));
    }
}

}  // namespace sdk::adnet
