/*
 * Plays short scenario texts against a small widget tree and checks what clicks, key presses and
 * text expectations do to it. The fixture boots a session and builds the tree; its Play method
 * then alternates runner ticks with session frames until the scenario stops. Results come back
 * through the final state, the failure text and counters raised by the button's listener or by a
 * component's Update.
 */
#include <gtest/gtest.h>

#include "app/game_session.h"
#include "app/scenario.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace app {
namespace {

// A boot session with a small widget tree added: a button, a label, and a panel that may cover
// the button.
class InputCommandsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterSubsystems();
        session.Boot();
        engine::Object& canvas = engine::Object::Create("Canvas");
        canvas.AddComponent<engine::Canvas>();
        engine::Object& button = engine::Object::Create("Play", &canvas);
        auto& rect = button.AddComponent<engine::RectTransform>();
        rect.sizeDelta = {300, 120};
        button.AddComponent<engine::Image>();
        button.AddComponent<engine::Button>().onClick.AddListener([this] { ++clicks; });
        engine::Object& label = engine::Object::Create("Label", &button);
        label.AddComponent<engine::Text>().text = "Play now";
        // The cover starts inactive so that clicks reach the button until a test switches it on.
        cover = &engine::Object::Create("Cover", &canvas);
        cover->AddComponent<engine::Image>();  // fills the canvas, above the button
        cover->SetActive(false);
    }

    // Can be called several times in one test: each call has a new runner, but the session, the
    // widgets and the click count carry over. The failure text is copied out because the runner
    // ends with the call.
    ScenarioRunner::State Play(const std::string& text) {
        ScenarioRunner runner(session);
        std::string error;
        EXPECT_TRUE(runner.LoadText(text, "t.scn", error)) << error;
        // A tick comes before its frame, so the frame sees the input just given. A scenario still
        // running after 1000 frames, about 16.7 seconds of game time, is returned as Running and
        // so fails the caller's check.
        for (int i = 0; i < 1000 && runner.Tick() == ScenarioRunner::State::Running; ++i) {
            session.Frame(1.0 / 60);
        }
        failure = runner.Failure();
        return runner.CurrentState();
    }

    GameSession session{{}};
    engine::Object* cover = nullptr;
    int clicks = 0;
    std::string failure;
};

TEST_F(InputCommandsTest, ClickPressesAndReleasesOnTheWidget) {
    EXPECT_EQ(Play("click Canvas/Play\nclick Play\n"), ScenarioRunner::State::Finished) << failure;
    EXPECT_EQ(clicks, 2);
}

TEST_F(InputCommandsTest, ClickOnACoveredOrMissingWidgetFails) {
    cover->SetActive(true);
    EXPECT_EQ(Play("click Play\n"), ScenarioRunner::State::Failed);
    EXPECT_NE(failure.find("lands on \"Canvas/Cover\""), std::string::npos) << failure;
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(Play("click Nothing\n"), ScenarioRunner::State::Failed);
    EXPECT_NE(failure.find("no object \"Nothing\""), std::string::npos) << failure;
    // With the cover gone, only the button's own inactive state can make the next click fail.
    cover->SetActive(false);
    engine::Game().FindObject("Play")->SetActive(false);
    EXPECT_EQ(Play("click Play\n"), ScenarioRunner::State::Failed);
    EXPECT_NE(failure.find("not active"), std::string::npos) << failure;
}

TEST_F(InputCommandsTest, ExpectTextReadsTheLabel) {
    // The button has no Text of its own, so naming Play finds the text on its child. Quotes around
    // the expected words are optional.
    EXPECT_EQ(Play("expect-text Label Play now\nexpect-text Play \"Play now\"\n"),
              ScenarioRunner::State::Finished)
        << failure;
    EXPECT_EQ(Play("expect-text Label Stop\n"), ScenarioRunner::State::Failed);
    EXPECT_NE(failure.find("expected \"Stop\", found \"Play now\""), std::string::npos) << failure;
}

TEST_F(InputCommandsTest, KeysAreTappedAndHeld) {
    struct KeyWatcher : engine::Component {
        int downs = 0, heldFrames = 0;
        void Update() override {
            if (engine::Input::GetKeyDown(engine::Key::W)) ++downs;
            if (engine::Input::GetKey(engine::Key::W)) ++heldFrames;
        }
    };
    auto& watcher = engine::Object::Create("Watcher").AddComponent<KeyWatcher>();
    EXPECT_EQ(Play("key W\nhold W 0.5\nframes 5\n"), ScenarioRunner::State::Finished) << failure;
    EXPECT_EQ(watcher.downs, 2);
    // The tap counts for one frame and half a second at 60 frames a second for 30, so about 31,
    // with two frames of tolerance at either end.
    EXPECT_NEAR(watcher.heldFrames, 1 + 30, 2);
    EXPECT_EQ(Play("key Nope\n"), ScenarioRunner::State::Failed);
}

}  // namespace
}  // namespace app
