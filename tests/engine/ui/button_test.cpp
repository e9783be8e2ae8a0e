/*
 * Checks the listener lists of UiEvent: actions from the layout run before those added by code,
 * each group in the order it was added. Each test adds actions that append a letter to a shared
 * string, invokes the event and reads the order back from that string.
 */
#include "engine/ui/button.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/ui_event.h"

namespace engine {
namespace {

// Records which actions ran, in order.
struct Log {
    std::string ran;
    // The action keeps a pointer to this log, so the log has to be alive whenever the event is
    // invoked.
    UiEvent<>::Action Mark(char c) {
        return [this, c] { ran += c; };
    }
};

TEST(UiEvent, LayoutActionsRunBeforeCodeActionsEachInTheirOrder) {
    UiEvent<> e;
    Log log;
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
    // The string is not reset, so the next invoke adds only "z" to the earlier "a".
    e.AddListener(log.Mark('z'));
    e.ClearLayoutListeners();
    e.Invoke();
    EXPECT_EQ(log.ran, "az") << "clearing the layout's actions keeps the code's";
}

TEST(UiEvent, RemoveListenerRemovesOnlyItsOwnAction) {
    UiEvent<> e;
    Log log;
    const int x = e.AddListener(log.Mark('x'));
    const int y = e.AddListener(log.Mark('y'));
    EXPECT_NE(x, y);
    e.RemoveListener(x);
    e.RemoveListener(x);      // twice: nothing more
    e.RemoveListener(12345);  // unknown: nothing
    e.Invoke();
    EXPECT_EQ(log.ran, "y");
}

TEST(UiEvent, ChangesMadeByAnActionTakeEffectNextTime) {
    UiEvent<> e;
    Log log;
    int self = 0;
    // Captures self by reference, because its value is known only once AddListener returns.
    self = e.AddListener([&] {
        log.ran += 's';
        e.RemoveListener(self);
        e.AddListener(log.Mark('n'));
    });
    e.AddListener(log.Mark('t'));
    e.Invoke();
    EXPECT_EQ(log.ran, "st");
    e.Invoke();
    // The second round adds "tn": the first action is gone and the new one runs last.
    EXPECT_EQ(log.ran, "sttn");
}

TEST(UiEvent, ArgumentsReachEveryAction) {
    UiEvent<float> e;
    float layout = 0, code = 0;
    e.AddLayoutListener([&](float v) { layout = v; });
    e.AddListener([&](float v) { code = v; });
    e.Invoke(0.6f);
    EXPECT_EQ(layout, 0.6f);
    EXPECT_EQ(code, 0.6f);
}

}  // namespace
}  // namespace engine
