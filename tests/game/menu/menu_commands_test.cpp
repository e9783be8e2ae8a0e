// The front end's scenario commands and state-dump section, on a whole game session.
#include <gtest/gtest.h>

#include "app/game_session.h"
#include "app/scenario.h"
#include "app/state_dump.h"

namespace game {
namespace {

// Holds copies only, so a test can examine the result after the session that produced it is gone.
struct Outcome {
    app::ScenarioRunner::State state;
    std::string failure;
    nlohmann::json dump;  // the state at the end
};

Outcome Play(const std::string& text) {
    app::RegisterSubsystems();
    app::GameSession session({});
    session.Boot();
    app::ScenarioRunner runner(session);
    std::string error;
    // A script that does not load gives the same Failed state as a command that fails while
    // running, but with an empty dump.
    if (!runner.LoadText(text, "menu.scn", error))
        return {app::ScenarioRunner::State::Failed, error};
    // 20000 frames are about 333 s of game time. A script still unfinished then is returned as
    // Running, which fails a check for Finished.
    for (int frame = 0; frame < 20000; ++frame) {
        if (runner.Tick() != app::ScenarioRunner::State::Running) break;
        session.Frame(1.0 / 60);
    }
    // The dump is built here because the session is destroyed on return.
    return {runner.CurrentState(), runner.Failure(), app::StateDump::Build()};
}

TEST(MenuCommandsTest, ABoughtBundleIsGrantedOnceApproved) {
    const Outcome r = Play(
        "wait 3.2\n"
        "buy 3\n"
        "expect-pref IsPurchasedItemJeeps absent\n"
        "approve-purchase\n"
        "expect-pref IsPurchasedItemJeeps true\n"
        "expect-pref BillingOwned3 1\n"
        "buy 6\n"
        "cancel-purchase\n"
        "expect-pref Coins absent\n"
        "buy 99\n"
        "expect-log Billing: no product for item 99\n");
    EXPECT_EQ(r.state, app::ScenarioRunner::State::Finished) << r.failure;
    ASSERT_TRUE(r.dump.contains("menu"));
    // The popup still shows the approved bundle: neither the cancelled purchase nor the unknown
    // item replaced its text.
    EXPECT_EQ(r.dump["menu"]["popup"]["middle"], "You just unlock all Vehicles");
    EXPECT_EQ(r.dump["menu"]["popup"]["layout"], "ok");
    EXPECT_EQ(r.dump["menu"]["currentPage"], "Menu");
    EXPECT_TRUE(r.dump["menu"]["pendingPurchase"].is_null());
}

TEST(MenuCommandsTest, AnsweringWithNothingToAnswerFails) {
    for (const char* cmd : {"approve-purchase", "cancel-purchase"}) {
        // The wait brings up the menu first, so the missing purchase is what fails.
        const Outcome r = Play(std::string("wait 3.2\n") + cmd + "\n");
        EXPECT_EQ(r.state, app::ScenarioRunner::State::Failed) << cmd;
        EXPECT_NE(r.failure.find("no purchase waits for confirmation"), std::string::npos);
    }
    const Outcome bad = Play("buy two\n");
    EXPECT_EQ(bad.state, app::ScenarioRunner::State::Failed);
    EXPECT_NE(bad.failure.find("buy takes an item number"), std::string::npos);
}

TEST(MenuCommandsTest, TheMenuSectionAppearsOnlyWithTheMenu) {
    const Outcome boot = Play("wait 1\n");
    EXPECT_FALSE(boot.dump.contains("menu"));
    const Outcome menu = Play(
        "wait 3.2\n"
        "buy 2\n");
    // The purchase is left unanswered on purpose, so the dump shows it pending.
    EXPECT_EQ(menu.dump["menu"]["pendingPurchase"], 2);
    EXPECT_EQ(menu.dump["menu"]["vehicleSet"], "rally");
    EXPECT_EQ(menu.dump["menu"]["vehicleIndex"], 1);
}

}  // namespace
}  // namespace game
