// The signal: slots in connection order, connections that end with their owner, the handle's
// disconnect, and what changes made while the signal emits do to that emission.
#include "engine/core/signal.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/engine.h"

namespace engine {
namespace {

// A component that owns connections.
class Listener : public Component {};

class SignalTest : public ::testing::Test {
  protected:
    Listener& MakeOwner(const char* name) { return Object::Create(name).AddComponent<Listener>(); }
    // A slot that writes its letter.
    std::function<void()> Mark(char c) {
        return [this, c] { ran += c; };
    }

    Engine engine_;
    std::string ran;
};

TEST_F(SignalTest, SlotsRunInConnectionOrderWithTheArguments) {
    Signal<int, const std::string&> s;
    std::string seen;
    s.Connect([&](int n, const std::string& t) { seen += "a" + std::to_string(n) + t; });
    s.Connect(MakeOwner("B"),
              [&](int n, const std::string& t) { seen += "b" + std::to_string(n) + t; });
    EXPECT_EQ(s.Count(), 2u);
    s.Emit(7, "x");
    EXPECT_EQ(seen, "a7xb7x");
}

TEST_F(SignalTest, AConnectionEndsWithItsOwner) {
    Signal<> s;
    Listener& component = MakeOwner("Component");
    Object& object = Object::Create("Object");
    Listener& child = MakeOwner("Child");
    child.GetObject().SetParent(&object);
    const Connection byComponent = s.Connect(component, Mark('c'));
    s.Connect(Ref<Object>(&object), Mark('o'));
    s.Connect(child, Mark('k'));
    s.Emit();
    EXPECT_EQ(ran, "cok");

    engine_.DestroyImmediate(component.GetObject());
    EXPECT_FALSE(byComponent.Connected());
    EXPECT_EQ(s.Count(), 2u);
    engine_.Destroy(object);  // marked: its tree counts as dead at the end of the frame
    engine_.Frame(1.0 / 60);
    EXPECT_TRUE(s.Empty()) << "an object's death ends its children's connections too";
    ran.clear();
    s.Emit();
    EXPECT_EQ(ran, "");
}

TEST_F(SignalTest, ADeadOrMissingOwnerConnectsNothing) {
    Signal<> s;
    Listener& gone = MakeOwner("Gone");
    const Ref<Listener> ref(&gone);
    engine_.DestroyImmediate(gone.GetObject());
    EXPECT_FALSE(s.Connect(ref, Mark('g')).Connected());
    EXPECT_FALSE(s.Connect(Ref<Listener>(), Mark('n')).Connected());
    EXPECT_FALSE(s.Connect(std::function<void()>()).Connected()) << "an empty slot";
    EXPECT_TRUE(s.Empty());
    s.Emit();
    EXPECT_EQ(ran, "");
}

TEST_F(SignalTest, TheHandleDisconnectsOnlyItsOwnSlot) {
    Signal<> s;
    Connection a = s.Connect(Mark('a'));
    const Connection copy = a;
    s.Connect(MakeOwner("B"), Mark('b'));
    EXPECT_TRUE(a.Connected());
    a.Disconnect();
    a.Disconnect();  // twice: nothing more
    EXPECT_FALSE(copy.Connected()) << "copies name the same connection";
    Connection().Disconnect();  // an empty handle: nothing
    s.Emit();
    EXPECT_EQ(ran, "b");
    EXPECT_EQ(s.Count(), 1u);
}

TEST_F(SignalTest, DisconnectAllAndTheSignalsEndLeaveHandlesDisconnected) {
    Connection kept;
    {
        Signal<> s;
        s.Connect(Mark('a'));
        s.DisconnectAll();
        s.Emit();
        EXPECT_EQ(ran, "");
        kept = s.Connect(Mark('b'));
        s.Emit();
        EXPECT_EQ(ran, "b") << "the signal takes new slots after DisconnectAll";
    }
    EXPECT_FALSE(kept.Connected());
    kept.Disconnect();  // the signal is gone: nothing
}

// What a slot that runs first does to the two slots after it (b and c), in this emission and in
// the next one.
TEST_F(SignalTest, ChangesDuringAnEmission) {
    struct Case {
        const char* what;
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        {"connect", "abc", "abcd"},          // d waits for the next emission
        {"disconnect c", "ab", "ab"},        // not run once disconnected
        {"disconnect itself", "abc", "bc"},  // its own run goes on
        {"kill b's owner", "ac", "ac"},      // checked when its turn comes
        {"disconnect all", "a", ""},         //
        {"emit again", "aabcbc", "abc"},     // a nested emission runs the slots of the time
        {"destroy the signal", "a", ""},     // nothing more runs; nothing is freed under it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string what = c.what;
        auto s = std::make_unique<Signal<>>();
        Listener& bOwner = MakeOwner("B");
        Connection self, cLink;
        bool once = true;
        self = s->Connect([&] {
            ran += 'a';
            if (!once) return;
            once = false;
            if (what == "connect") s->Connect(Mark('d'));
            if (what == "disconnect c") cLink.Disconnect();
            if (what == "disconnect itself") self.Disconnect();
            if (what == "kill b's owner") engine_.DestroyImmediate(bOwner.GetObject());
            if (what == "disconnect all") s->DisconnectAll();
            if (what == "emit again") s->Emit();
            if (what == "destroy the signal") s.reset();
        });
        s->Connect(bOwner, Mark('b'));
        cLink = s->Connect(Mark('c'));
        ran.clear();
        s->Emit();
        EXPECT_EQ(ran, c.first);
        ran.clear();
        if (s) s->Emit();
        EXPECT_EQ(ran, c.second);
    }
}

}  // namespace
}  // namespace engine
