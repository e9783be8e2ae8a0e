/*
 * Tests the ad manager's start-up and the consent flow against a simulated ad SDK. Boot takes an
 * optional function that changes the simulation's settings, then time is advanced by frames or
 * seconds while the SDK's answers arrive. Results are read from two records: the calls the SDK
 * received, and the log lines written since a mark. Start-up runs initialisation and the consent
 * request side by side, and the first ads are requested one frame after initialisation ends,
 * whether it succeeded or not. Consent never holds the ads back in these cases.
 */
#include <regex>

#include "engine/ui/button.h"
#include "game/ads/show_consent_form.h"
#include "sdk/adnet/mobile_ads.h"
#include "sdk/adnet/runtime.h"
#include "tests/game/ads/ads_fixture.h"

namespace game::testing {
namespace {

const std::string kAppOpenUnit = "ca-app-pub-3940256099942544/3419835294";

using StartUpTest = AdsTest;

TEST_F(StartUpTest, InitialisesThenAsksForConsentBeforeInitialisationCompletes) {
    Boot();
    const auto& calls = sdk::adnet::Simulation::Calls();
    ASSERT_GE(calls.size(), 3u);
    // The main-thread setting has to come before Initialize, and the consent update follows at
    // once without waiting for the completion.
    EXPECT_EQ(calls[0], "MobileAds.SetRaiseAdEventsOnMainThread true");
    EXPECT_EQ(calls[1], "MobileAds.Initialize");
    EXPECT_EQ(calls[2], "ConsentInformation.Update underAge=false geography=EEA testDevices=1");
    // An index of -1 means no such call has been recorded, which shows that initialisation is
    // still pending here.
    EXPECT_EQ(CallIndex("MobileAds.Initialize complete"), -1);
    EXPECT_EQ(AdmobManager::instance.Get(), manager);
    // The optional has three states: false while initialisation is pending, true after success,
    // and empty after a failure.
    EXPECT_EQ(AdmobManager::_isInitialized, std::optional<bool>(false));
    EXPECT_EQ(Since(0), std::vector<std::string>{"Initializing the ad SDK."});
    // The manager's object outlives scene loads.
    const auto& survivors = engine.PersistentRoots();
    EXPECT_TRUE(std::any_of(survivors.begin(), survivors.end(),
                            [&](const auto& r) { return r.get() == &manager->GetObject(); }));

    const auto& request = sdk::adnet::Runtime::Get().lastConsentRequest;
    ASSERT_TRUE(request);
    ASSERT_EQ(request->consentDebugSettings.testDeviceHashedIds.size(), 1u);
    // Only the form of the id is checked, 32 upper-case hexadecimal digits, so another device can
    // be put in without touching the test.
    EXPECT_TRUE(std::regex_match(request->consentDebugSettings.testDeviceHashedIds[0],
                                 std::regex("[0-9A-F]{32}")));
}

TEST_F(StartUpTest, CompletionAppliesTestDevicesThenRequestsTheFirstAdsAtTheNextFrame) {
    Boot();
    // The mark leaves out the lines written by Boot, so the comparison below covers only what
    // completion adds.
    std::size_t mark = Mark();
    ASSERT_TRUE(RunUntilLine("Ad SDK initialization complete."));
    EXPECT_EQ(Since(mark), (std::vector<std::string>{"Ad SDK initialization complete.",
                                                     "Adapter AdNet is Ready"}));
    EXPECT_EQ(AdmobManager::_isInitialized, std::optional<bool>(true));
    const auto& ids = sdk::adnet::MobileAds::GetRequestConfiguration().testDeviceIds;
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_TRUE(std::regex_match(ids[0], std::regex("[0-9A-F]{32}")));
    EXPECT_TRUE(std::regex_match(
        ids[1], std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")));
    // The list carries the same hashed id at both ends with a UUID-shaped one between them. The
    // first must also equal the id given to the consent request, so both parts of the SDK treat
    // the same device as a test device.
    EXPECT_EQ(ids[2], ids[0]);
    EXPECT_EQ(
        ids[0],
        sdk::adnet::Runtime::Get().lastConsentRequest->consentDebugSettings.testDeviceHashedIds[0]);

    // A new mark separates the completion from the following frame. If the ads were requested
    // inside the completion callback, their lines would have appeared in the previous comparison.
    mark = Mark();
    Frames(1);
    EXPECT_EQ(Since(mark),
              (std::vector<std::string>{"Ad SDK initialized; requesting ads.",
                                        "Loading interstitial ad.", "Loading rewarded ad.",
                                        "app open id " + kAppOpenUnit, "Loading app open ad."}));
    // The test device list must be in place before the first load, or that request would go out
    // without it.
    EXPECT_LT(CallIndex("MobileAds.SetRequestConfiguration"), CallIndex("InterstitialAd.Load"));
}

TEST_F(StartUpTest, FailedInitialisationStillRequestsTheFirstAds) {
    Boot([](auto& s) { s.initFails = true; });
    std::size_t mark = Mark();
    ASSERT_TRUE(RunUntilLine("Ad SDK initialization complete."));
    EXPECT_EQ(Since(mark), (std::vector<std::string>{"Ad SDK initialization complete.",
                                                     "Ad SDK initialization failed."}));
    EXPECT_TRUE(IsErrorLine("Ad SDK initialization failed."));
    EXPECT_FALSE(AdmobManager::_isInitialized.has_value());
    // A failure skips the test device configuration but not the first loads, which follow one
    // frame later just as after a success.
    EXPECT_EQ(CallCount("MobileAds.SetRequestConfiguration"), 0u);
    Frames(1);
    EXPECT_TRUE(HasLine("Loading interstitial ad.", mark));
    EXPECT_TRUE(HasLine("Loading rewarded ad.", mark));
    EXPECT_TRUE(HasLine("Loading app open ad.", mark));
}

TEST_F(StartUpTest, StatusWithoutAdapterMapWritesNoAdapterLines) {
    // Resetting the optional gives a status with no adapter map at all, which still counts as a
    // successful initialisation.
    Boot([](auto& s) { s.adapters.reset(); });
    ASSERT_TRUE(RunUntilLine("Ad SDK initialization complete."));
    // rfind with position 0 can match only at the start of the line, so this is a prefix test.
    for (const auto& line : Since(0))
        EXPECT_EQ(line.rfind("Adapter ", 0), std::string::npos) << line;
    EXPECT_EQ(AdmobManager::_isInitialized, std::optional<bool>(true));
    EXPECT_EQ(CallCount("MobileAds.SetRequestConfiguration"), 1u);
}

TEST_F(StartUpTest, EveryAdapterIsNamedWithItsState) {
    Boot([](auto& s) {
        s.adapters = std::map<std::string, sdk::adnet::AdapterState>{
            {"First", sdk::adnet::AdapterState::Ready},
            {"Second", sdk::adnet::AdapterState::NotReady}};
    });
    ASSERT_TRUE(RunUntilLine("Ad SDK initialization complete."));
    EXPECT_TRUE(HasLine("Adapter First is Ready"));
    EXPECT_TRUE(HasLine("Adapter Second is NotReady"));
}

TEST_F(StartUpTest, InitializeAdsRunsOnce) {
    Boot();
    std::size_t mark = Mark();
    // The flag holds false at this point, not empty, and that is enough to turn the second request
    // away. Without it a repeated call during the wait would initialise the SDK twice.
    manager->InitializeAds();  // pending
    EXPECT_TRUE(Since(mark).empty());
    RunFor(1);
    mark = Mark();
    manager->InitializeAds();  // done
    RunFor(1);
    EXPECT_TRUE(Since(mark).empty());
    EXPECT_EQ(CallCount("MobileAds.Initialize"), 2u);  // the call and its completion
}

TEST_F(StartUpTest, FacadeIdsFollowUseTestAds) {
    // The long delay keeps initialisation pending, so the automatic first loads do not add to the
    // counts below.
    Boot([](auto& s) { s.initLatency = 100; });
    facade->useTestAds = false;
    facade->adMobInterstitialId = "production-interstitial";
    manager->LoadInterstitialAd();
    EXPECT_EQ(CallCount("InterstitialAd.Load production-interstitial"), 1u);
    // The flag is read at each load and not stored at start-up, so switching it back changes the
    // id of the very next request.
    facade->useTestAds = true;
    manager->LoadInterstitialAd();
    EXPECT_EQ(CallCount("InterstitialAd.Load ca-app-pub-3940256099942544/1033173712"), 1u);
}

TEST_F(StartUpTest, WithoutAnyFacadeNothingIsLoadedAndNothingBreaks) {
    Boot([](auto& s) { s.initLatency = 100; });
    // Both ways to reach a facade are removed: the reference is cleared and the live object
    // destroyed. Clearing the reference alone would not do, because the live instance stands in
    // for it.
    manager->adController = nullptr;
    engine.DestroyImmediate(facade->GetObject());
    const std::size_t mark = Mark();
    manager->LoadInterstitialAd();
    manager->LoadRewardAd();
    manager->LoadAppOpenAd();
    manager->LoadBannerAd();
    manager->RequestAdaptiveBanner();
    manager->LoadCollapsiveBannerAd();
    EXPECT_EQ(CallCount("InterstitialAd.Load"), 0u);
    EXPECT_EQ(CallCount("BannerView"), 0u);
    // Six load methods are called and six lines appear, one for each refused request.
    EXPECT_EQ(Since(mark).size(), 6u);
    EXPECT_TRUE(IsErrorLine(Since(mark)[0]));
}

TEST_F(StartUpTest, LiveFacadeStandsInForAnUnsetReference) {
    Boot([](auto& s) { s.initLatency = 100; });
    manager->adController = nullptr;
    manager->LoadRewardAd();
    EXPECT_EQ(CallCount("RewardedAd.Load ca-app-pub-3940256099942544/5224354917"), 1u);
}

// ---- consent --------------------------------------------------------------------------------

using ConsentFlowTest = AdsTest;

TEST_F(ConsentFlowTest, RequiredConsentShowsTheFormAndAdsDoNotWait) {
    Boot([](auto& s) { s.consentRequired = true; });
    RunFor(1);
    EXPECT_EQ(CallCount("ConsentForm.LoadAndShowConsentFormIfRequired"), 1u);
    EXPECT_TRUE(sdk::adnet::Simulation::ConsentFormShown());
    // The interstitial is present while the form is still unanswered, so loading does not depend
    // on the player's choice.
    EXPECT_TRUE(manager->_interstitialAd);  // loaded while the form is up
    ASSERT_TRUE(sdk::adnet::Simulation::AnswerConsentForm(true));
    // The mark is taken after the answer, so the two frames show that dismissing the form logs
    // nothing and starts no further loads.
    const std::size_t mark = Mark();
    Frames(2);
    EXPECT_TRUE(Since(mark).empty());
}

TEST_F(ConsentFlowTest, UpdateErrorStopsTheFlow) {
    Boot([](auto& s) { s.consentUpdateFails = true; });
    RunFor(1);
    EXPECT_TRUE(IsErrorLine("Consent information update failed (simulated)."));
    // After a failed update no consent form call is made, neither to load one nor to show one.
    EXPECT_EQ(CallCount("ConsentForm"), 0u);
}

TEST_F(ConsentFlowTest, FormErrorIsLogged) {
    Boot([](auto& s) {
        s.consentRequired = true;
        s.consentFormFails = true;
    });
    RunFor(1);
    EXPECT_TRUE(IsErrorLine("Consent form could not be loaded (simulated)."));
}

TEST_F(ConsentFlowTest, PrivacyOptionsResetAndAskAgain) {
    Boot([](auto& s) { s.consentRequired = true; });
    RunFor(1);
    sdk::adnet::Simulation::AnswerConsentForm(true);
    Frames(1);
    const std::size_t mark = Mark();
    manager->ShowPrivacyOptionsForm();
    EXPECT_EQ(Since(mark), std::vector<std::string>{"Showing privacy options form."});
    const auto reset = CallIndex("ConsentInformation.Reset");
    // The check guards the lookup below, since a missing reset would give -1 and reset + 1 would
    // then read the first call instead.
    ASSERT_GE(reset, 0);
    // The new update comes directly after the reset and carries the same parameters as the one at
    // start-up.
    EXPECT_EQ(sdk::adnet::Simulation::Calls()[reset + 1],
              "ConsentInformation.Update underAge=false geography=EEA testDevices=1");
    RunFor(0.5);
    EXPECT_TRUE(sdk::adnet::Simulation::ConsentFormShown());  // asked again after the reset
}

TEST_F(ConsentFlowTest, PrivacyButtonBinder) {
    Boot([](auto& s) { s.consentRequired = true; });
    engine::Object& buttonObj = engine::Object::Create("Privacy");
    engine::Button& button = buttonObj.AddComponent<engine::Button>();
    ShowConsentForm& binder = engine::Object::Create("Binder").AddComponent<ShowConsentForm>();
    binder._privacyButton = &button;
    // This binder gets no button, to cover the paths that have to cope with a null one.
    ShowConsentForm& unbound = engine::Object::Create("Unbound").AddComponent<ShowConsentForm>();
    Frames(1);
    // The frame starts both binders, and the one with a button adds its single click listener
    // then.
    EXPECT_EQ(button.onClick.ListenerCount(), 1u);

    RunFor(1);  // consent required, the start-up form is up
    binder.UpdatePrivacyButton();
    // The button can be pressed while consent is still required, and is switched off once it has
    // been obtained.
    EXPECT_TRUE(button.interactable);
    sdk::adnet::Simulation::AnswerConsentForm(true);
    Frames(1);
    binder.UpdatePrivacyButton();
    EXPECT_FALSE(button.interactable);  // obtained

    // The form is not needed now; the button follows the privacy-options requirement.
    std::size_t mark = Mark();
    button.Click();
    EXPECT_EQ(Since(mark), std::vector<std::string>{"Showing privacy options form."});
    // The button is switched off by hand so that the callback's refresh can be seen one frame
    // later.
    button.interactable = false;
    Frames(1);
    EXPECT_TRUE(button.interactable);

    // A form error is written and the button still refreshed.
    manager->ShowPrivacyOptionsForm();
    RunFor(0.5);
    sdk::adnet::Simulation::AnswerConsentForm(true);
    Frames(1);
    sdk::adnet::Simulation::Settings().consentFormFails = true;
    // Consent was just obtained, so a form failure could not be reached. Reset and Update make it
    // required again, and the half second lets the update finish before the form is asked for.
    sdk::adnet::ConsentInformation::Reset();
    sdk::adnet::ConsentInformation::Update({}, nullptr);
    RunFor(0.5);
    button.interactable = false;
    mark = Mark();
    binder.ShowPrivacyOptionsForm();
    Frames(1);
    EXPECT_EQ(Since(mark), (std::vector<std::string>{
                               "Showing privacy options form.",
                               "Error showing privacy options form with error: Consent form "
                               "could not be loaded (simulated)."}));
    EXPECT_TRUE(button.interactable);

    // Without a button: nothing bound, nothing updated, the form still asked for.
    mark = Mark();
    unbound.UpdatePrivacyButton();
    unbound.ShowPrivacyOptionsForm();
    Frames(1);
    EXPECT_EQ(Since(mark)[0], "Showing privacy options form.");
}

}  // namespace
}  // namespace game::testing
