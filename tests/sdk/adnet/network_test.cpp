/*
 * Checks when and how the simulated network answers: the main-thread queue, initialisation and ad
 * loads. A test starts a request with a callback that writes into its locals, then runs frames to
 * just before and just after the expected latency. The fixture names are aliases of NetworkTest
 * and serve only to group the cases. The fill-rate case builds its own engine for each pattern
 * instead, so that every pattern starts from a fresh configuration and seed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "sdk/adnet/interstitial_ad.h"
#include "sdk/adnet/mobile_ads.h"
#include "sdk/adnet/rewarded_ad.h"
#include "tests/sdk/adnet/network_fixture.h"

namespace sdk::adnet::testing {
namespace {

using QueueTest = NetworkTest;

// A frame runs only what was queued before it got to the queue. An action that queues another
// therefore cannot keep the same frame busy: "first" runs in frame one, "second" in frame two.
TEST_F(QueueTest, QueuedActionRunsAtTheNextFrameAndItsOwnQueueingWaitsAnother) {
    std::vector<std::string> ran;
    MainThreadQueue::Enqueue([&] {
        ran.push_back("first");
        MainThreadQueue::Enqueue([&] { ran.push_back("second"); });
    });
    EXPECT_TRUE(ran.empty());
    Frames(1);
    EXPECT_EQ(ran, std::vector<std::string>{"first"});
    Frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
}

TEST_F(QueueTest, ActionQueuedByANetworkCallbackRunsOneFrameAfterIt) {
    // Starting at -1 tells a callback that never ran from one that ran in frame 0.
    std::int64_t callbackFrame = -1, actionFrame = -1;
    MobileAds::Initialize([&](const InitializationStatus*) {
        callbackFrame = engine::Time::FrameCount();
        MainThreadQueue::Enqueue([&] { actionFrame = engine::Time::FrameCount(); });
    });
    RunFor(1);
    ASSERT_GE(callbackFrame, 0);
    EXPECT_EQ(actionFrame, callbackFrame + 1);
}

using InitializeTest = NetworkTest;

TEST_F(InitializeTest, CompletesOnceAfterItsLatencyWithTheAdapters) {
    Simulation::Settings().adapters = std::map<std::string, AdapterState>{
        {"A", AdapterState::Ready}, {"B", AdapterState::NotReady}};
    int calls = 0;
    // Holds the adapter map beyond the callback; the outer optional shows that a status was seen
    // at all.
    std::optional<std::map<std::string, AdapterStatus>> seen;
    MobileAds::Initialize([&](const InitializationStatus* status) {
        ++calls;
        // A fatal assertion returns only from the lambda, which is enough to keep the next line
        // from dereferencing null.
        ASSERT_NE(status, nullptr);
        seen = status->AdapterStatusMap();
    });
    // Initialisation takes a quarter of a second: nothing at 0.2 s, done by 0.3 s.
    RunFor(0.2);
    EXPECT_EQ(calls, 0);
    RunFor(0.1);
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->at("A").state, AdapterState::Ready);
    EXPECT_EQ(seen->at("B").state, AdapterState::NotReady);
    // Two more seconds would expose a repeated completion.
    RunFor(2);
    EXPECT_EQ(calls, 1);
}

// Two outcomes a caller must tell apart: a failure passes a null status, while a network without
// adapter data passes a real status whose map is nullopt.
TEST_F(InitializeTest, FailureGivesNoStatusAndNoMapGivesAStatusWithoutAdapters) {
    Simulation::Settings().initFails = true;
    bool gotNull = false;
    MobileAds::Initialize([&](const InitializationStatus* s) { gotNull = s == nullptr; });
    RunFor(0.5);
    EXPECT_TRUE(gotNull);

    Simulation::Settings().initFails = false;
    // Unsets the optional itself, which is not the same as an empty map.
    Simulation::Settings().adapters.reset();
    bool noMap = false;
    MobileAds::Initialize([&](const InitializationStatus* s) {
        noMap = s != nullptr && !s->AdapterStatusMap().has_value();
    });
    RunFor(0.5);
    EXPECT_TRUE(noMap);
}

TEST_F(InitializeTest, RecordsTheMainThreadOptionAndTheRequestConfiguration) {
    MobileAds::SetRaiseAdEventsOnMainThread(true);
    EXPECT_TRUE(MobileAds::RaiseAdEventsOnMainThread());
    // The list comes back as given, with its order, letter case and the duplicate "A" kept.
    MobileAds::SetRequestConfiguration({{"A", "b", "A"}});
    EXPECT_EQ(MobileAds::GetRequestConfiguration().testDeviceIds,
              (std::vector<std::string>{"A", "b", "A"}));
    // Being at the front also shows that nothing was logged before it.
    EXPECT_EQ(Simulation::Calls().front(), "MobileAds.SetRaiseAdEventsOnMainThread true");
}

// ---- loads ----------------------------------------------------------------------------------

struct LoadResult {
    // A count rather than a flag: it separates an answer with neither ad nor error (1) from no
    // answer (0), and would show a second answer.
    int answers = 0;
    std::shared_ptr<InterstitialAd> ad;
    // A copy, so the error can be read after the callback has returned.
    std::optional<AdError> error;
};

// The callback keeps a reference to r, so r must stay in place until the answer has come.
void LoadInto(LoadResult& r, const std::string& id = "unit") {
    InterstitialAd::Load(id, {}, [&r](std::shared_ptr<InterstitialAd> ad, const LoadAdError* e) {
        ++r.answers;
        r.ad = ad;
        if (e) r.error = *e;
    });
}

using LoadTest = NetworkTest;

TEST_F(LoadTest, AnswersAfterTheLatencyOnUnscaledTimeEvenWhilePaused) {
    // Game time stands still from here, while RunFor measures unscaled time, so the load's half
    // second still passes: no answer at 0.45 s, one at 0.55 s.
    engine::Time::SetTimeScale(0);
    LoadResult r;
    LoadInto(r);
    RunFor(0.45);
    EXPECT_EQ(r.answers, 0);
    RunFor(0.1);
    EXPECT_EQ(r.answers, 1);
    ASSERT_TRUE(r.ad);
    EXPECT_TRUE(r.ad->CanShowAd());
    EXPECT_EQ(r.ad->AdUnitId(), "unit");
    ASSERT_TRUE(r.ad->GetResponseInfo());
    EXPECT_EQ(r.ad->GetResponseInfo()->adUnitId, "unit");
}

TEST_F(LoadTest, ScriptedAnswersComeFirstInOrder) {
    // Each scripted outcome is used up by one load of its format: a gets NoFill, b gets Neither,
    // and c finds the script empty.
    Simulation::ScriptLoad(AdFormat::Interstitial, LoadOutcome::NoFill);
    Simulation::ScriptLoad(AdFormat::Interstitial, LoadOutcome::Neither);
    LoadResult a, b, c;
    LoadInto(a);
    LoadInto(b);
    LoadInto(c);
    RunFor(0.6);
    EXPECT_FALSE(a.ad);
    ASSERT_TRUE(a.error);
    EXPECT_EQ(a.error->code, error_code::kNoFill);
    EXPECT_EQ(a.error->ToString(), "Code: 3, Domain: sdk.adnet, Message: No fill.");
    EXPECT_EQ(b.answers, 1);
    EXPECT_FALSE(b.ad);
    EXPECT_FALSE(b.error);
    EXPECT_TRUE(c.ad);  // back to the fill rate
}

TEST_F(LoadTest, EmptyUnitIsAnInvalidRequest) {
    LoadResult r;
    // An empty unit id is still answered through the callback, with an error instead of silence.
    LoadInto(r, "");
    RunFor(0.6);
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->code, error_code::kInvalidRequest);
}

// The fill pattern of twenty loads under a seed.
std::vector<bool> FillPattern(double fillRate, std::uint64_t seed) {
    engine::Engine e;
    SimulationSettings s;
    s.fillRate = fillRate;
    s.seed = seed;
    Simulation::Configure(s);
    // Sized once and never grown, because the callbacks hold references to its elements.
    std::vector<LoadResult> results(20);
    for (auto& r : results)
        LoadInto(r);
    // Sixty frames make one second, well past the half-second latency, so all twenty answers are
    // in.
    for (int i = 0; i < 60; ++i)
        e.Frame(1.0 / 60);
    std::vector<bool> out;
    for (const auto& r : results)
        out.push_back(r.ad != nullptr);
    return out;
}

TEST(LoadFillRateTest, FillRateIsFollowedAndASeedReplaysTheSameAnswers) {
    const auto all = FillPattern(1, 3);
    const auto none = FillPattern(0, 3);
    EXPECT_EQ(std::count(all.begin(), all.end(), true), 20);
    EXPECT_EQ(std::count(none.begin(), none.end(), true), 0);
    const auto half = FillPattern(0.5, 42);
    EXPECT_EQ(FillPattern(0.5, 42), half);
    const auto filled = std::count(half.begin(), half.end(), true);
    EXPECT_GT(filled, 0);
    // Twenty fair draws come out all alike about twice in a million, and the fixed seed makes the
    // outcome the same on every run.
    EXPECT_LT(filled, 20);
    EXPECT_NE(FillPattern(0.5, 43), half);
}

}  // namespace
}  // namespace sdk::adnet::testing
