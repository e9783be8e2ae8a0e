#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/prefs/prefs.h"
#include "sdk/adnet/simulation.h"

namespace sdk::adnet::testing {

// An engine with the simulated network on settings that tests can read off: loads answer after
// half a second, initialisation after a quarter, nothing closes by itself.
class NetworkTest : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 60;

    void SetUp() override {
        // A fresh in-memory save before the network starts: it reads the stored consent
        // answer when it starts, and one case's answer must not carry into the next.
        engine::Prefs::Use(nullptr);
        SimulationSettings s;
        s.autoClose = false;
        Simulation::Configure(s);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(kFrame);
    }
    // Runs frames until at least seconds of unscaled time have passed.
    void RunFor(double seconds) {
        const double end = engine::Time::UnscaledTime() + seconds - 1e-9;
        while (engine::Time::UnscaledTime() < end)
            engine.Frame(kFrame);
    }
    static bool Called(const std::string& call) {
        const auto& calls = Simulation::Calls();
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }

    engine::Engine engine;
};

}  // namespace sdk::adnet::testing
