#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/prefs/prefs.h"
#include "game/ads/ad_controller.h"
#include "game/ads/admob_manager.h"
#include "game/ads/call_backs_controller.h"
#include "game/play/game_manager.h"
#include "sdk/adnet/simulation.h"

namespace game::testing {

// The boot scene's advertising objects on the simulated network, scripted by the test: the
// facade, and the router with the ad manager on "AdsManager". Nothing closes by itself, consent
// is not required unless a test asks, and the app-open clock is the test's own.
class AdsTest : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 60;
    using Clock = AdmobManager::Clock;

    void SetUp() override {
        // A fresh in-memory save: the consent answer is stored, and one case's answer must
        // not skip the next case's form.
        engine::Prefs::Use(nullptr);
        engine::Log::Clear();
        AdmobManager::ResetStatics();
    }
    void TearDown() override { AdmobManager::ResetStatics(); }

    // Lays out the objects with the network on its test settings (changed by tweak) and runs
    // the first frame, in which they all start.
    void Boot(const std::function<void(sdk::adnet::SimulationSettings&)>& tweak = {}) {
        sdk::adnet::SimulationSettings s;
        s.autoClose = false;
        s.consentRequired = false;
        if (tweak) tweak(s);
        sdk::adnet::Simulation::Configure(s);
        facade = &engine::Object::Create("AdController").AddComponent<AdController>();
        engine::Object& ads = engine::Object::Create("AdsManager");
        router = &ads.AddComponent<CallBacksController>();
        manager = &ads.AddComponent<AdmobManager>();
        manager->adController = facade;
        manager->clock = [this] { return now; };
        engine.Frame(kFrame);
        facade->CancelInvoke();  // no menu scene here
    }
    // Boots and runs until the first interstitial, rewarded video and app-open ad are held.
    void BootLoaded(const std::function<void(sdk::adnet::SimulationSettings&)>& tweak = {}) {
        Boot(tweak);
        RunFor(1);
        ASSERT_TRUE(manager->_interstitialAd);
        ASSERT_TRUE(manager->_rewardedAd);
        ASSERT_TRUE(manager->_appOpenAd);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(kFrame);
    }
    void RunFor(double seconds) {
        const double end = engine::Time::UnscaledTime() + seconds - 1e-9;
        while (engine::Time::UnscaledTime() < end)
            engine.Frame(kFrame);
    }
    // Runs frame by frame until a log line written since mark equals text; false after
    // maxSeconds.
    bool RunUntilLine(const std::string& text, double maxSeconds = 10, std::size_t mark = 0) {
        const double end = engine::Time::UnscaledTime() + maxSeconds;
        while (!HasLine(text, mark)) {
            if (engine::Time::UnscaledTime() > end) return false;
            engine.Frame(kFrame);
        }
        return true;
    }

    // Log lines written since mark (a count of lines).
    static std::size_t Mark() { return engine::Log::Lines().size(); }
    static std::vector<std::string> Since(std::size_t mark) {
        std::vector<std::string> out;
        const auto& lines = engine::Log::Lines();
        for (std::size_t i = mark; i < lines.size(); ++i)
            out.push_back(lines[i].text);
        return out;
    }
    static bool HasLine(const std::string& text, std::size_t mark = 0) {
        const auto lines = Since(mark);
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    }
    static bool IsErrorLine(const std::string& text) {
        for (const auto& l : engine::Log::Lines()) {
            if (l.text == text) return l.level == engine::Log::Level::Error;
        }
        return false;
    }
    static std::size_t CallCount(const std::string& prefix) {
        const auto& calls = sdk::adnet::Simulation::Calls();
        return std::count_if(calls.begin(), calls.end(),
                             [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
    }
    static std::ptrdiff_t CallIndex(const std::string& prefix) {
        const auto& calls = sdk::adnet::Simulation::Calls();
        for (std::size_t i = 0; i < calls.size(); ++i) {
            if (calls[i].rfind(prefix, 0) == 0) return static_cast<std::ptrdiff_t>(i);
        }
        return -1;
    }

    // A level controller that only counts the rewards routed to it (its object never starts).
    GameManager& CountingLevel() {
        engine::Object& o = engine::Object::Create("GameManager");
        o.SetActive(false);
        GameManager& gm = o.AddComponent<GameManager>();
        gm.Awake();  // publishes it as the scene would, without starting it
        return gm;
    }

    engine::Engine engine;
    AdController* facade = nullptr;
    CallBacksController* router = nullptr;
    AdmobManager* manager = nullptr;
    Clock::time_point now = Clock::time_point{} + std::chrono::hours(24 * 365 * 50);
};

}  // namespace game::testing
