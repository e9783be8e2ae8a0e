/*
 * Walks the simulated network's consent flow: an update settles the status, a form is shown when
 * consent is required, and the player's answer turns Required into Obtained. Update runs frames
 * itself until its answer is due, while ShowForm runs none, so a test that wants the form's answer
 * must drive frames before it reads formResult. The answer also goes into the save data, which is
 * how a second engine on the same save can find it, and Reset clears it from there.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/object.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "sdk/adnet/consent.h"
#include "sdk/adnet/runtime.h"
#include "tests/sdk/adnet/network_fixture.h"

namespace sdk::adnet::testing {
namespace {

class ConsentTest : public NetworkTest {
  protected:
    // Runs an update; returns the error message, or "" when there was none.
    std::optional<std::string> Update(DebugGeography geo = DebugGeography::Disabled,
                                      std::vector<std::string> ids = {}) {
        // Stays nullopt if the callback has not run; the callback writes into this local, so the
        // answer has to arrive within the 0.3 s run below.
        std::optional<std::string> result;
        ConsentRequestParameters p;
        p.consentDebugSettings.debugGeography = geo;
        p.consentDebugSettings.testDeviceHashedIds = std::move(ids);
        ConsentInformation::Update(p, [&](const FormError* e) { result = e ? e->message : ""; });
        RunFor(0.3);
        return result;
    }
    // Returns only what was set inside the call itself, so nullopt here means the answer is still
    // to come.
    std::optional<std::string> ShowForm() {
        formResult.reset();
        ConsentForm::LoadAndShowConsentFormIfRequired(
            [this](const FormError* e) { formResult = e ? e->message : ""; });
        return formResult;
    }
    // Three states: nullopt before the callback, "" when it got a null error, otherwise the
    // error's message. It is a member because the answer may come many frames after ShowForm
    // returns.
    std::optional<std::string> formResult;
};

TEST_F(ConsentTest, RequiredConsentShowsTheFormUntilItIsAnswered) {
    EXPECT_EQ(ConsentInformation::ConsentStatus(), ConsentStatus::Unknown);
    EXPECT_EQ(Update(), "");
    EXPECT_EQ(ConsentInformation::ConsentStatus(), ConsentStatus::Required);
    EXPECT_EQ(ConsentInformation::PrivacyOptionsRequirementStatus(),
              PrivacyOptionsRequirementStatus::Required);
    EXPECT_FALSE(ConsentInformation::CanRequestAds());
    ShowForm();
    EXPECT_TRUE(Simulation::ConsentFormShown());
    // The fixture turns autoClose off, so no length of waiting answers the form.
    RunFor(5);
    EXPECT_FALSE(formResult);  // waits for the player
    // Rejecting is an answer too: the status below becomes Obtained just as it does after
    // accepting.
    engine.FindObject("ConsentForm/ConsentPanel/ConsentReject")
        ->GetComponent<engine::Button>()
        ->Click();
    Frames(1);
    EXPECT_EQ(formResult, "");
    EXPECT_FALSE(Simulation::ConsentFormShown());
    EXPECT_EQ(ConsentInformation::ConsentStatus(), ConsentStatus::Obtained);
    // The answer is kept: a later update finds consent obtained and no form is needed.
    Update();
    EXPECT_EQ(ConsentInformation::ConsentStatus(), ConsentStatus::Obtained);
    ShowForm();
    EXPECT_FALSE(Simulation::ConsentFormShown());
}

// The answer is kept in the save data under the network's own key: the next run (a new engine
// on the same save) finds consent obtained without asking again; a reset forgets it.
TEST_F(ConsentTest, TheAnswerIsKeptInTheSaveDataForTheNextRun) {
    engine::Prefs::Use(nullptr);
    Update();
    ShowForm();
    ASSERT_TRUE(Simulation::AnswerConsentForm(true));
    Frames(1);
    EXPECT_EQ(engine::Prefs::GetInt(Runtime::kConsentKey), 1);
    {
        // A second engine lives beside the fixture's, so its frames are driven by hand; Frames and
        // RunFor would advance the fixture's engine instead.
        engine::Engine next;
        std::optional<std::string> result;
        ConsentInformation::Update({}, [&](const FormError* e) { result = e ? e->message : ""; });
        for (int i = 0; i < 60; ++i)
            next.Frame(kFrame);
        EXPECT_EQ(result, "");
        EXPECT_EQ(ConsentInformation::ConsentStatus(), ConsentStatus::Obtained);
        ConsentInformation::Reset();
        EXPECT_FALSE(engine::Prefs::HasKey(Runtime::kConsentKey));
    }
    engine::Prefs::Use(nullptr);
}

TEST_F(ConsentTest, NotRequiredNeedsNoForm) {
    Simulation::Settings().consentRequired = false;
    Update();
    EXPECT_EQ(ConsentInformation::ConsentStatus(), ConsentStatus::NotRequired);
    EXPECT_TRUE(ConsentInformation::CanRequestAds());
    ShowForm();
    EXPECT_FALSE(formResult);  // answered by the network, not inside the call
    Frames(1);
    EXPECT_EQ(formResult, "");
    EXPECT_FALSE(Simulation::ConsentFormShown());
}

TEST_F(ConsentTest, DebugGeographyAppliesOnlyToAListedTestDevice) {
    Simulation::Settings().consentRequired = false;
    Simulation::Settings().deviceHashedId = "ABC";
    // The device's hash is "ABC", so a list holding only "OTHER" leaves the geography without
    // effect and the setting above decides.
    Update(DebugGeography::EEA, {"OTHER"});
    EXPECT_EQ(ConsentInformation::ConsentStatus(), ConsentStatus::NotRequired);
    Update(DebugGeography::EEA, {"ABC"});
    EXPECT_EQ(ConsentInformation::ConsentStatus(), ConsentStatus::Required);
}

TEST_F(ConsentTest, ErrorsAndReset) {
    Simulation::Settings().consentUpdateFails = true;
    EXPECT_NE(Update(), "");
    EXPECT_EQ(ConsentInformation::ConsentStatus(), ConsentStatus::Unknown);

    Simulation::Settings().consentUpdateFails = false;
    Simulation::Settings().consentFormFails = true;
    Update();
    ShowForm();
    Frames(1);
    // Stops the test before the next line would dereference an empty optional.
    ASSERT_TRUE(formResult);
    EXPECT_NE(*formResult, "");
    EXPECT_FALSE(Simulation::ConsentFormShown());

    Simulation::Settings().consentFormFails = false;
    ShowForm();
    ASSERT_TRUE(Simulation::AnswerConsentForm(true));
    Update();
    EXPECT_EQ(ConsentInformation::ConsentStatus(), ConsentStatus::Obtained);
    // The reset takes effect at once, with no frame needed, and the following update has to ask
    // again.
    ConsentInformation::Reset();
    EXPECT_EQ(ConsentInformation::ConsentStatus(), ConsentStatus::Unknown);
    Update();
    EXPECT_EQ(ConsentInformation::ConsentStatus(), ConsentStatus::Required);
}

TEST_F(ConsentTest, AutoCloseAnswersTheFormForTheHeadlessPlayer) {
    Simulation::Settings().autoClose = true;
    Update();
    ShowForm();
    // The form answers itself after about a second: it is still up at 0.9 s and gone at 1.1 s.
    RunFor(0.9);
    EXPECT_TRUE(Simulation::ConsentFormShown());
    RunFor(0.2);
    EXPECT_FALSE(Simulation::ConsentFormShown());
    Frames(1);
    EXPECT_EQ(formResult, "");
}

}  // namespace
}  // namespace sdk::adnet::testing
