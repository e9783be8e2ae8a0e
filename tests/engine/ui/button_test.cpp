/*
 * Checks the order and lifetime of the actions held by a UiEvent, which counts layout actions and
 * code actions separately. Apart from the argument test, the tests register actions that append
 * one letter to a Log, then invoke the event and compare the string. One comparison thus shows
 * which actions ran, how often and in what order. The string builds up over repeated invocations
 * unless a test clears it.
 */
#include "engine/ui/button.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/ui/ui_event.h"

namespace engine {
namespace {

// Records which actions ran, in order.
struct Log {
    std::string ran;
    UiEvent<>::Action Mark(char c) {
        // Captures the Log by pointer, so it must stay alive and in place while an event can still
        // run the action.
        return [this, c] { ran += c; };
    }
};

TEST(UiEvent, LayoutActionsRunBeforeCodeActionsEachInTheirOrder) {
    UiEvent<> e;
    Log log;
    // Registered interleaved, x a y b, so plain registration order would give "xayb" and fail.
    e.AddListener(log.Mark('x'));
    e.AddLayoutListener(log.Mark('a'));
    e.AddListener(log.Mark('y'));
    e.AddLayoutListener(log.Mark('b'));
    e.Invoke();
    EXPECT_EQ(log.ran, "abxy");
}

TEST(UiEvent, RemoveAllListenersKeepsTheLayoutActions) {
    UiEvent<> e;
    Log log;
    e.AddLayoutListener(log.Mark('a'));
    e.AddListener(log.Mark('x'));
    e.AddListener(log.Mark('y'));
    e.RemoveAllListeners();
    e.Invoke();
    EXPECT_EQ(log.ran, "a");
    EXPECT_EQ(e.LayoutListenerCount(), 1u);
    EXPECT_EQ(e.ListenerCount(), 0u);
    e.AddListener(log.Mark('z'));
    e.ClearLayoutListeners();
    e.Invoke();
    // The "a" is left from the first invocation; the second adds only "z".
    EXPECT_EQ(log.ran, "az") << "clearing the layout's actions keeps the code's";
}

TEST(UiEvent, AHandleRemovesOnlyItsOwnAction) {
    UiEvent<> e;
    Log log;
    Connection x = e.AddListener(log.Mark('x'));
    e.AddListener(log.Mark('y'));
    x.Disconnect();
    x.Disconnect();  // twice: nothing more
    e.Invoke();
    EXPECT_EQ(log.ran, "y");
    EXPECT_EQ(e.ListenerCount(), 1u);
}

TEST(UiEvent, AnActionAddedByAnActionWaitsOneRemovedStopsAtOnce) {
    UiEvent<> e;
    Log log;
    // Declared ahead of the assignment because the action captures it by reference to disconnect
    // itself.
    Connection self;
    self = e.AddListener([&] {
        log.ran += 's';
        self.Disconnect();
        e.AddListener(log.Mark('n'));
    });
    e.AddListener(log.Mark('t'));
    e.Invoke();
    EXPECT_EQ(log.ran, "st");
    e.Invoke();
    // The second invocation adds "tn": s is gone, and n, added during the first, runs after t.
    EXPECT_EQ(log.ran, "sttn");

    // A layout action that clears the code's actions (a popup binding its next message) stops
    // them in this invocation already.
    UiEvent<> popup;
    log.ran.clear();
    popup.AddLayoutListener([&] {
        log.ran += 'l';
        popup.RemoveAllListeners();
    });
    popup.AddListener(log.Mark('c'));
    popup.Invoke();
    EXPECT_EQ(log.ran, "l");
}

TEST(UiEvent, AnOwnedActionGoesWithItsOwner) {
    Engine engine;
    Object& owner = Object::Create("Owner");
    UiEvent<> e;
    Log log;
    e.AddLayoutListener(owner, log.Mark('l'));
    e.AddListener(owner, log.Mark('c'));
    e.Invoke();
    engine.DestroyImmediate(owner);
    e.Invoke();
    // One "lc" comes from the first invocation; an action outliving its owner would add a letter.
    EXPECT_EQ(log.ran, "lc");
    EXPECT_EQ(e.LayoutListenerCount() + e.ListenerCount(), 0u);
}

TEST(UiEvent, ArgumentsReachEveryAction) {
    UiEvent<float> e;
    // Both start at 0, so an action that never ran fails its check.
    float layout = 0, code = 0;
    e.AddLayoutListener([&](float v) { layout = v; });
    e.AddListener([&](float v) { code = v; });
    e.Invoke(0.6f);
    EXPECT_EQ(layout, 0.6f);
    EXPECT_EQ(code, 0.6f);
}

}  // namespace
}  // namespace engine
