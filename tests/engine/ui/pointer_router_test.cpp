/*
 * These tests follow scripted pointers through PointerRouter to the widgets that react to them:
 * buttons, custom IPointerHandler components, sliders and scroll lists. Input is queued on input_
 * and is routed when Frame runs, so a press, move or release needs a frame after it before its
 * effect can be checked. The router remembers what each pointer id pressed, which is why a release
 * is judged against the earlier press and why several fingers can work different widgets at once.
 * The scroll list tests add a rule of their own: a drag that goes far enough turns a pending click
 * into scrolling.
 */
#include "engine/ui/pointer_router.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/input/input.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "ui_fixture.h"

namespace engine {
namespace {

using testing::UiTest;

// An on-screen pedal: records what the router tells it.
class Pedal : public Component, public IPointerHandler {
  public:
    struct Event {
        char kind;  // 'd'own, 'm'ove (drag), 'u'p
        int id;
        Vec2 position;
        Vec2 delta;
        // Needed to compare whole event lists with EXPECT_EQ. Positions and deltas are compared
        // exactly, which works here because the tests use whole-number coordinates.
        bool operator==(const Event&) const = default;
    };
    void OnPointerDown(const PointerEvent& e) override { Add('d', e); }
    void OnPointerUp(const PointerEvent& e) override { Add('u', e); }
    void OnDrag(const PointerEvent& e) override { Add('m', e); }
    // A pedal counts as held after a down or a drag, until an up arrives. With no events yet it is
    // not held.
    bool Held() const { return !events.empty() && events.back().kind != 'u'; }
    std::vector<Event> events;

  private:
    void Add(char k, const PointerEvent& e) { events.push_back({k, e.id, e.position, e.delta}); }
};

class PointerRouterTest : public UiTest {
  protected:
    // Two frames are run so that both the press and the release of the scripted click have been
    // handled when Tap returns.
    void Tap(Vec2 at, int id = 0) {
        input_.Click(at, id);
        Frame(2);
    }
};

TEST_F(PointerRouterTest, PressAndReleaseOnTheSameButtonClicksOnRelease) {
    int clicks = 0;
    ButtonBox("Play", {100, 100}, {200, 100}, &clicks);
    input_.PointerDown({150, 150});
    Frame();
    EXPECT_EQ(clicks, 0) << "a press alone does not click";
    Frame(3);
    // The release is 10 units away from the press on both axes but still inside the button, so the
    // click does not depend on the pointer staying put.
    input_.PointerUp({160, 140});
    Frame();
    EXPECT_EQ(clicks, 1);
    // Extra frames after the release must not fire the click a second time.
    Frame(3);
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerRouterTest, MouseAndFingersClickAlike) {
    int clicks = 0;
    ButtonBox("Play", {100, 100}, {200, 100}, &clicks);
    Tap({150, 150}, kMousePointerId);
    Tap({150, 150}, 0);
    Tap({150, 150}, 7);
    EXPECT_EQ(clicks, 3);
}

TEST_F(PointerRouterTest, ReleaseMustBeOnTheButtonThatWasPressed) {
    int a = 0, b = 0;
    ButtonBox("A", {100, 100}, {100, 100}, &a);
    ButtonBox("B", {300, 100}, {100, 100}, &b);
    input_.PointerDown({150, 150});
    Frame();
    input_.PointerUp({350, 150});
    Frame();
    // The sum covers both wrong outcomes, a click on the pressed button and a click on the one
    // released over.
    EXPECT_EQ(a + b, 0) << "pressed on A, released on B";

    input_.PointerDown({150, 150});
    Frame();
    input_.PointerMove({600, 600});
    Frame();
    input_.PointerMove({160, 160});
    Frame();
    input_.PointerUp({160, 160});
    Frame();
    EXPECT_EQ(a, 1) << "leaving and coming back before the release still clicks";
    EXPECT_EQ(b, 0);

    input_.PointerDown({600, 600});
    Frame();
    input_.PointerUp({150, 150});
    Frame();
    EXPECT_EQ(a, 1) << "released on A after a press on nothing";
}

TEST_F(PointerRouterTest, ButtonThatIsNotInteractableClicksNothingBeneathIt) {
    int under = 0, over = 0;
    ButtonBox("Under", {100, 100}, {300, 300}, &under);
    Button& top = ButtonBox("Over", {100, 100}, {100, 100}, &over);
    top.interactable = false;
    Tap({150, 150});
    // Under also contains this point, so a press that passed through the blocked button would show
    // in the sum.
    EXPECT_EQ(under + over, 0);
    top.interactable = true;
    input_.PointerDown({150, 150});
    Frame();
    top.interactable = false;  // switched off while held
    // Whether the button may click is checked again at the release, not just when the press lands.
    input_.PointerUp({150, 150});
    Frame();
    EXPECT_EQ(over, 0);
    top.interactable = true;
    Tap({150, 150});
    // A count of exactly one shows that the cancelled press left nothing behind to fire with the
    // next tap.
    EXPECT_EQ(over, 1);
}

TEST_F(PointerRouterTest, HiddenButtonsDoNotClick) {
    int clicks = 0;
    Object& page = Box("Page", {0, 0}, {800, 800});
    ButtonBox("Play", {100, 100}, {100, 100}, &clicks, &page);
    // The page is hidden in two ways in turn, by zero scale and by being inactive. The button's
    // own settings are not touched, so its ancestor alone has to block the click.
    page.SetLocalScale({0, 0, 0});
    Tap({150, 150});
    page.SetLocalScale({1, 1, 1});
    page.SetActive(false);
    Tap({150, 150});
    EXPECT_EQ(clicks, 0);
    page.SetActive(true);
    Tap({150, 150});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerRouterTest, ClickRunsLayoutActionsBeforeCodeActions) {
    int clicks = 0;
    Button& b = ButtonBox("Play", {100, 100}, {100, 100}, &clicks);
    std::vector<int> order;
    // The code listener is added first on purpose: the result {1, 2} can then come only from the
    // layout listener taking precedence, not from the order of registration.
    b.onClick.AddListener([&] { order.push_back(2); });
    b.onClick.AddLayoutListener([&] { order.push_back(1); });
    Tap({150, 150});
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerRouterTest, PointerHandlerGetsDownDragsAndUpWherever) {
    Object& gas = Box("Gas", {1600, 100}, {200, 300});
    auto& pedal = gas.AddComponent<Pedal>();
    input_.PointerDown({1700, 200}, 2);
    Frame();
    EXPECT_TRUE(pedal.Held());
    input_.PointerMove({1703, 210}, 2);  // no threshold for a handler
    Frame();
    input_.PointerMove({100, 900}, 2);  // far off the pedal
    Frame();
    Frame();  // held still: nothing
    input_.PointerUp({100, 900}, 2);
    Frame();
    // Each drag carries the step since the last event, not since the press: 1703 - 1700 = 3 and
    // 210 - 200 = 10, then 100 - 1703 = -1603 and 900 - 210 = 690. The frame without movement adds
    // no entry, and the up has a zero delta because the pointer is already at that place.
    const std::vector<Pedal::Event> want = {
        {'d', 2, {1700, 200}, {0, 0}},
        {'m', 2, {1703, 210}, {3, 10}},
        {'m', 2, {100, 900}, {-1603, 690}},
        {'u', 2, {100, 900}, {0, 0}},
    };
    EXPECT_EQ(pedal.events, want);
}

TEST_F(PointerRouterTest, TwoFingersHoldTwoPedalsApart) {
    auto& gas = Box("Gas", {1600, 100}, {200, 300}).AddComponent<Pedal>();
    auto& brake = Box("Brake", {1300, 100}, {200, 300}).AddComponent<Pedal>();
    input_.PointerDown({1700, 200}, 0);
    input_.PointerDown({1400, 200}, 1);
    Frame();
    EXPECT_TRUE(gas.Held());
    EXPECT_TRUE(brake.Held());
    // Presses are tracked by pointer id. Lifting finger 1 clears its entry and leaves finger 0
    // still holding the gas pedal.
    EXPECT_EQ(PointerRouter::Get().Pressed(0), &gas);
    EXPECT_EQ(PointerRouter::Get().Pressed(1), &brake);
    input_.PointerUp({1400, 200}, 1);
    Frame();
    EXPECT_TRUE(gas.Held());
    EXPECT_FALSE(brake.Held());
    EXPECT_EQ(PointerRouter::Get().Pressed(1), nullptr);
}

TEST_F(PointerRouterTest, HandlerOnAParentTakesPressesOnItsChildren) {
    Object& wheel = Box("Wheel", {100, 100}, {300, 300});
    auto& handler = wheel.AddComponent<Pedal>();
    Box("Rim", {0, 0}, {50, 50}, &wheel);
    // The point lies on Rim, which covers 100 to 150 and has no handler, so the press climbs to
    // the Pedal on Wheel.
    input_.PointerDown({110, 110});
    Frame();
    ASSERT_EQ(handler.events.size(), 1u);
    handler.SetEnabled(false);
    input_.PointerUp({110, 110});
    Frame();
    EXPECT_EQ(handler.events.size(), 1u) << "a disabled handler is not called";
}

TEST_F(PointerRouterTest, SliderFollowsThePointerFromThePress) {
    Object& track = Box("Speed", {100, 100}, {400, 40});
    auto& slider = track.AddComponent<Slider>();
    std::vector<float> seen;
    slider.onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    input_.PointerDown({200, 120});
    Frame();
    // The track runs from x = 100 to 500, so a press at 200 gives (200 - 100) / 400 = 0.25 without
    // any drag. Later, 400 gives 0.75 whatever its height, and 900 is clamped to 1.
    EXPECT_FLOAT_EQ(slider.Value(), 0.25f);
    input_.PointerMove({400, 500});  // off the track, still dragging
    Frame();
    EXPECT_FLOAT_EQ(slider.Value(), 0.75f);
    input_.PointerMove({900, 120});
    Frame();
    EXPECT_FLOAT_EQ(slider.Value(), 1.0f);
    input_.PointerUp({900, 120});
    Frame();
    // There are three notifications for four input steps: the release leaves the value at 1 and so
    // reports nothing.
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.75f, 1.0f}));
    slider.interactable = false;
    // On an interactable slider this tap would set 0.125.
    Tap({150, 120});
    EXPECT_FLOAT_EQ(slider.Value(), 1.0f);
}

// A level list: a viewport with a wide content strip holding buttons.
class ScrollListTest : public PointerRouterTest {
  protected:
    ScrollListTest() {
        Object& view = Box("View", {100, 100}, {1000, 300});
        scroll_ = &view.AddComponent<ScrollRect>();
        content_ = &ui::CreateWidget("Content", &view);
        auto* rt = content_->GetComponent<RectTransform>();
        // With anchor and pivot both at the bottom-left corner, anchoredPosition.x is directly the
        // offset of the strip's left edge from the viewport's. It is 0 at the start of the list
        // and -2000 at its end, as the strip is 3000 wide and the viewport 1000.
        rt->SetAnchor({0, 0});
        rt->pivot = {0, 0};
        rt->sizeDelta = {3000, 300};
        scroll_->content = content_;
        scroll_->vertical = false;
        button_ = &ButtonBox("Level1", {50, 50}, {200, 200}, &clicks_, content_);
    }
    float ContentX() const { return content_->GetComponent<RectTransform>()->anchoredPosition.x; }

    ScrollRect* scroll_ = nullptr;
    Object* content_ = nullptr;
    Button* button_ = nullptr;
    int clicks_ = 0;
};

TEST_F(ScrollListTest, SmallMovementStillClicksAndDoesNotScroll) {
    input_.PointerDown({200, 200});
    Frame();
    // A move of 6 and 3 units stays under the drag threshold, so the press remains a click.
    input_.PointerMove({206, 203});
    Frame();
    input_.PointerUp({206, 203});
    Frame();
    EXPECT_EQ(clicks_, 1);
    EXPECT_EQ(ContentX(), 0.0f);
}

TEST_F(ScrollListTest, DragPastTheThresholdScrollsAndCancelsTheClick) {
    input_.PointerDown({300, 200});  // on the button
    Frame();
    input_.PointerMove({280, 200});
    Frame();
    // The full 20 units are applied, including the part used up in crossing the threshold, so the
    // content does not lag behind the finger.
    EXPECT_EQ(ContentX(), -20.0f) << "the content follows the finger from the press";
    input_.PointerMove({200, 210});
    Frame();
    EXPECT_EQ(ContentX(), -100.0f) << "a horizontal list ignores vertical movement";
    // The button started at 150..350 and has moved by -100 to 50..250, so x = 200 is still on it.
    // The click is lost because of the drag, not because the release missed.
    input_.PointerUp({200, 210});  // still over the button, which moved along
    Frame();
    EXPECT_EQ(clicks_, 0);
    EXPECT_GT(scroll_->HorizontalNormalizedPosition(), 0.0f);
}

TEST_F(ScrollListTest, DraggingStopsAtTheContentsEdges) {
    // This press is right of the button, which ends at 350, so dragging also has to work from the
    // bare list area.
    input_.PointerDown({400, 200});
    Frame();
    input_.PointerMove({900, 200});  // towards the start: already there
    Frame();
    EXPECT_EQ(ContentX(), 0.0f);
    input_.PointerMove({-5000, 200});
    Frame();
    // Unclamped, the offset would be -5000 - 400 = -5400. It stops at -2000, where the strip's
    // right edge meets the viewport's.
    EXPECT_EQ(ContentX(), -2000.0f);
    EXPECT_FLOAT_EQ(scroll_->HorizontalNormalizedPosition(), 1.0f);
}

TEST_F(PointerRouterTest, PointerOverUiIsKnownForPointersInUse) {
    Box("Panel", {100, 100}, {200, 200});
    Frame();
    EXPECT_FALSE(PointerRouter::Get().IsPointerOverUI());
    input_.MoveMouse({150, 150});
    Frame();
    EXPECT_FALSE(PointerRouter::Get().IsPointerOverUI()) << "hovering does not count";
    input_.PointerDown({150, 150}, 0);
    input_.PointerDown({900, 900}, 1);
    Frame();
    // Without an id the question is whether any pointer in use is over a widget, so finger 0 on
    // the panel is enough although finger 1 is on nothing.
    EXPECT_TRUE(PointerRouter::Get().IsPointerOverUI());
    EXPECT_TRUE(PointerRouter::Get().IsPointerOverUI(0));
    EXPECT_FALSE(PointerRouter::Get().IsPointerOverUI(1));
    input_.PointerUp({150, 150}, 0);
    input_.PointerUp({900, 900}, 1);
    Frame(2);
    EXPECT_FALSE(PointerRouter::Get().IsPointerOverUI());
}

TEST_F(PointerRouterTest, ClickThatDestroysItsButtonIsSafe) {
    int clicks = 0;
    Button& b = ButtonBox("Close", {100, 100}, {100, 100}, &clicks);
    Object* obj = &b.GetObject();
    // The object goes away while its own onClick is still running, so neither the event nor the
    // router may touch the button afterwards. The second tap finds nothing there to click.
    b.onClick.AddListener([this, obj] { engine_.DestroyImmediate(*obj); });
    Tap({150, 150});
    EXPECT_EQ(clicks, 1);
    Tap({150, 150});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerRouterTest, ButtonDestroyedWhileHeldIsForgotten) {
    int clicks = 0;
    Button& b = ButtonBox("Gone", {100, 100}, {100, 100}, &clicks);
    input_.PointerDown({150, 150});
    Frame();
    // The router still has this button down as pressed by the pointer. The release must find that
    // entry gone instead of reaching a destroyed component.
    Destroy(b.GetObject());
    Frame();
    input_.PointerUp({150, 150});
    Frame();
    EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace engine
