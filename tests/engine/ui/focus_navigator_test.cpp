#include "engine/ui/focus_navigator.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/ui/key_shortcut.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "ui_fixture.h"

namespace engine {
namespace {

using testing::UiTest;

class FocusNavigatorTest : public UiTest {
  protected:
    FocusNavigator& Nav() { return FocusNavigator::Get(); }
    void Pad(GamepadButton b) {
        input_.PressGamepadButton(b);
        input_.ReleaseGamepadButton(b);
        Frame(2);
    }
    std::string FocusName() {
        const Object* f = Nav().Focused();
        return f ? f->name : "none";
    }
    std::vector<std::string> ReachableNames() {
        std::vector<std::string> out;
        for (const Object* o : Nav().Reachable())
            out.push_back(o->name);
        return out;
    }
    // Three buttons in a top row and two below, as a page lays them out:
    //   A B C
    //   D   E
    void Grid() {
        for (const auto& [name, at] : std::vector<std::pair<std::string, Vec2>>{{"A", {100, 700}},
                                                                                {"B", {500, 720}},
                                                                                {"C", {900, 700}},
                                                                                {"D", {100, 300}},
                                                                                {"E", {900, 320}}})
            ButtonBox(name, at, {200, 100}, &clicks_[name]);
    }
    std::map<std::string, int> clicks_;
};

TEST_F(FocusNavigatorTest, NoFocusUntilThePadIsUsedThenTheFirstButtonInReadingOrder) {
    Grid();
    Frame();
    EXPECT_EQ(FocusName(), "none");
    EXPECT_EQ(ReachableNames(), (std::vector<std::string>{"A", "B", "C", "D", "E"}));
    Pad(GamepadButton::Start);  // any pad button shows the focus
    EXPECT_EQ(FocusName(), "A");
    EXPECT_NE(Nav().Focused()->Find("PadFocus"), nullptr) << "the focus shows as a frame";
    // Back to the keyboard: the focus and its frame go (and come back where they were).
    input_.TapKey(Key::W);
    Frame(2);
    EXPECT_EQ(FocusName(), "none");
    Pad(GamepadButton::DpadRight);
    EXPECT_EQ(FocusName(), "B");
}

TEST_F(FocusNavigatorTest, TheDpadMovesToTheNearestButtonInItsDirection) {
    Grid();
    struct Case {
        const char* from;
        GamepadButton dir;
        const char* to;
    };
    const Case cases[] = {
        {"A", GamepadButton::DpadRight, "B"}, {"B", GamepadButton::DpadRight, "C"},
        {"C", GamepadButton::DpadRight, "C"},  // nothing further: it stays
        {"C", GamepadButton::DpadDown, "E"},  {"B", GamepadButton::DpadDown, "E"},
        {"E", GamepadButton::DpadLeft, "D"},  {"D", GamepadButton::DpadUp, "A"},
        {"E", GamepadButton::DpadUp, "C"},    {"A", GamepadButton::DpadLeft, "A"},
    };
    Pad(GamepadButton::Start);
    for (const Case& c : cases) {
        Nav().Focus(canvasObject_->Find(c.from));
        Pad(c.dir);
        EXPECT_EQ(FocusName(), c.to) << "from " << c.from;
    }
}

TEST_F(FocusNavigatorTest, AClicksTheFocusedButtonAndBIsTheBackKey) {
    Grid();
    Pad(GamepadButton::DpadRight);
    ASSERT_EQ(FocusName(), "B");
    Pad(GamepadButton::A);
    EXPECT_EQ(clicks_["B"], 1);
    EXPECT_EQ(clicks_["A"], 0);
    input_.PressGamepadButton(GamepadButton::B);
    Frame();
    EXPECT_TRUE(Input::BackPressed());
    Frame();
    EXPECT_FALSE(Input::BackPressed());
}

TEST_F(FocusNavigatorTest, OnlyWhatAPointerCouldPressIsReachable) {
    Grid();
    Button& off = ButtonBox("Off", {500, 100}, {200, 100}, &clicks_["Off"]);
    off.interactable = false;
    ButtonBox("TouchOnly", {1300, 100}, {200, 100}, &clicks_["TouchOnly"]).padFocus = false;
    ButtonBox("Hidden", {1300, 700}, {200, 100}, &clicks_["Hidden"])
        .GetObject()
        .SetLocalScale({0, 0, 1});
    ButtonBox("Away", {3000, 700}, {200, 100}, &clicks_["Away"]);  // off the screen
    Frame();
    EXPECT_EQ(ReachableNames(), (std::vector<std::string>{"A", "B", "C", "D", "E"}));

    // A popup over the page keeps the focus on its own buttons.
    Object& popup = Box("Popup", {0, 0}, {1920, 1080});
    ButtonBox("Ok", {700, 400}, {300, 120}, &clicks_["Ok"], &popup);
    Pad(GamepadButton::DpadLeft);
    EXPECT_EQ(ReachableNames(), (std::vector<std::string>{"Ok"}));
    EXPECT_EQ(FocusName(), "Ok");
    Pad(GamepadButton::A);
    EXPECT_EQ(clicks_["Ok"], 1);
    // When it goes, the focus comes back to the page's button nearest to it.
    popup.SetActive(false);
    Frame();
    EXPECT_EQ(FocusName(), "E");
}

// A page's main button takes the focus when the page comes up, wherever the focus was.
TEST_F(FocusNavigatorTest, APagesFirstButtonTakesTheFocusWhenItComesUp) {
    Grid();
    Pad(GamepadButton::Start);
    ASSERT_EQ(FocusName(), "A");
    Object& popup = Box("Popup", {0, 0}, {1920, 1080});
    ButtonBox("Near", {150, 650}, {200, 100}, &clicks_["Near"], &popup);
    ButtonBox("Main", {900, 200}, {300, 120}, &clicks_["Main"], &popup).padFirst = true;
    Frame();
    Pad(GamepadButton::DpadRight);  // nothing right of it: the move only checks the focus
    EXPECT_EQ(FocusName(), "Main") << "not the one nearest to A";
    Pad(GamepadButton::DpadUp);
    EXPECT_EQ(FocusName(), "Near") << "the d-pad moves on from it as from any";
}

// A page that comes in part by part: the focus falls on whatever comes within reach first, and
// the main button takes it when it comes, unless the player moved the focus meanwhile (then it
// stays where the player put it, as when a page's main button comes and goes with its state).
TEST_F(FocusNavigatorTest, TheMainButtonTakesTheFocusWhenItComesAfterTheRestOfItsPage) {
    for (const bool moved : {false, true}) {
        SCOPED_TRACE(moved ? "moved meanwhile" : "not moved");
        Object& old = Box("OldPage", {0, 0}, {1920, 1080});
        ButtonBox("OldBtn", {100, 100}, {200, 100}, &clicks_["OldBtn"], &old);
        Pad(GamepadButton::Start);
        ASSERT_EQ(FocusName(), "OldBtn");
        old.SetActive(false);
        Object& page = Box("NewPage", {0, 0}, {1920, 1080});
        ButtonBox("Back", {100, 900}, {200, 100}, &clicks_["Back"], &page);
        ButtonBox("Side", {1500, 900}, {200, 100}, &clicks_["Side"], &page);
        Button& main = ButtonBox("Main", {900, 400}, {300, 120}, &clicks_["Main"], &page);
        main.padFirst = true;
        main.GetObject().SetActive(false);  // still on its way in
        Frame(2);
        ASSERT_EQ(FocusName(), "Back") << "the page's only widget near the old one";
        if (moved) Pad(GamepadButton::DpadRight);
        main.GetObject().SetActive(true);
        Frame(2);
        EXPECT_EQ(FocusName(), moved ? "Side" : "Main");
        Pad(GamepadButton::A);
        EXPECT_EQ(clicks_[moved ? "Side" : "Main"], 1);
        EXPECT_EQ(clicks_["Back"], 0);
        engine_.Destroy(old);
        engine_.Destroy(page);
        Frame();
        clicks_.clear();
    }
}

// The back action presses the back button a pointer could press now: a popup's over the page's,
// and a pad-only one only for the pad's B.
TEST_F(FocusNavigatorTest, TheBackActionPressesTheBackButtonOnTop) {
    ButtonBox("PageBack", {100, 900}, {200, 100}, &clicks_["PageBack"])
        .GetObject()
        .AddComponent<BackButton>();
    Frame();
    EXPECT_TRUE(BackButton::PressShown(false));
    EXPECT_EQ(clicks_["PageBack"], 1);

    Object& popup = Box("Popup", {0, 0}, {1920, 1080});
    Button& close = ButtonBox("PopupClose", {800, 400}, {300, 120}, &clicks_["PopupClose"], &popup);
    close.GetObject().AddComponent<BackButton>().padOnly = true;
    Frame();
    EXPECT_FALSE(BackButton::PressShown(false)) << "the page's is covered, the popup's pad-only";
    EXPECT_TRUE(BackButton::PressShown(true));
    EXPECT_EQ(clicks_["PopupClose"], 1);
    EXPECT_EQ(clicks_["PageBack"], 1);
    close.interactable = false;
    EXPECT_FALSE(BackButton::PressShown(true));
}

TEST_F(FocusNavigatorTest, SuspendedWhileThePadDrives) {
    Grid();
    Pad(GamepadButton::DpadRight);
    Nav().suspended = true;
    Pad(GamepadButton::A);
    Pad(GamepadButton::DpadRight);
    EXPECT_EQ(FocusName(), "none");
    EXPECT_EQ(clicks_["B"], 0);
    EXPECT_EQ(canvasObject_->Find("B")->Find("PadFocus"), nullptr);
    Nav().suspended = false;
    Frame();
    EXPECT_EQ(FocusName(), "B");
}

TEST_F(FocusNavigatorTest, AHeldStickMovesOnceThenRepeats) {
    for (int i = 0; i < 6; ++i)
        ButtonBox("R" + std::to_string(i), {100.0f + 300.0f * i, 500}, {200, 100}, &clicks_["x"]);
    Pad(GamepadButton::Start);
    ASSERT_EQ(FocusName(), "R0");
    input_.SetGamepadAxis(GamepadAxis::LeftX, 0.9f);
    Frame();
    EXPECT_EQ(FocusName(), "R1");
    Frame(20);  // a third of a second: no repeat yet
    EXPECT_EQ(FocusName(), "R1");
    Frame(10);  // past the first repeat's wait
    EXPECT_EQ(FocusName(), "R2");
    Frame(9);  // 0.15 s later the next
    EXPECT_EQ(FocusName(), "R3");
    input_.SetGamepadAxis(GamepadAxis::LeftX, 0.2f);  // a resting stick's drift moves nothing
    Frame(60);
    EXPECT_EQ(FocusName(), "R3");
}

TEST_F(FocusNavigatorTest, LeftAndRightStepAFocusedSlider) {
    Object& s = Box("Volume", {500, 500}, {600, 60});
    auto& slider = s.AddComponent<Slider>();
    slider.SetValue(0.5f);
    ButtonBox("Above", {650, 800}, {200, 100}, &clicks_["Above"]);
    Pad(GamepadButton::DpadDown);
    ASSERT_EQ(FocusName(), "Volume");
    Pad(GamepadButton::DpadRight);
    EXPECT_FLOAT_EQ(slider.Value(), 0.6f);
    Pad(GamepadButton::DpadLeft);
    Pad(GamepadButton::DpadLeft);
    EXPECT_FLOAT_EQ(slider.Value(), 0.4f);
    EXPECT_EQ(FocusName(), "Volume") << "left and right stay on the slider";
    Pad(GamepadButton::DpadUp);
    EXPECT_EQ(FocusName(), "Above");
}

// A row of cards in a horizontal scroll view wider than the screen: the cards out of sight are
// reachable, focusing one scrolls it into view, and the shoulders page through them.
TEST_F(FocusNavigatorTest, ScrolledOutCardsAreReachableAndScrolledIntoView) {
    Object& view = Box("Scroll", {0, 300}, {1920, 400});
    auto& scroll = view.AddComponent<ScrollRect>();
    scroll.vertical = false;
    Object& content = Box("Content", {0, 0}, {4000, 400}, &view);
    scroll.content = &content;
    for (int i = 0; i < 12; ++i)
        ButtonBox("Card" + std::to_string(i), {50.0f + 320.0f * i, 50}, {250, 300},
                  &clicks_["card"], &content);
    Frame();
    EXPECT_EQ(ReachableNames().size(), 12u);
    Pad(GamepadButton::Start);
    ASSERT_EQ(FocusName(), "Card0");
    for (int i = 0; i < 8; ++i)
        Pad(GamepadButton::DpadRight);
    EXPECT_EQ(FocusName(), "Card8");
    const Rect card = ui::ScreenRect(*Nav().Focused());
    EXPECT_LE(card.Max().x, 1920) << "the focused card is scrolled into sight";
    EXPECT_GT(scroll.HorizontalNormalizedPosition(), 0);
    Pad(GamepadButton::RightShoulder);
    const Object* after = Nav().Focused();
    ASSERT_NE(after, nullptr);
    EXPECT_GT(std::stoi(after->name.substr(4)), 8) << after->name;
    EXPECT_TRUE(ui::ScreenRect(view).Contains(ui::ScreenRect(*after).Center()));
    Pad(GamepadButton::LeftShoulder);
    EXPECT_LT(std::stoi(Nav().Focused()->name.substr(4)), std::stoi(after->name.substr(4)));
}

}  // namespace
}  // namespace engine
