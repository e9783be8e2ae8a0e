/*
 * Plays a key and gamepad shortcut on a button through engine frames. Each case builds a canvas
 * with a button and its shortcut, counts clicks through a listener, scripts some input and then
 * runs three frames before it looks at the count. The second case also hangs a prompt under the
 * button and follows its text as the device in use changes.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/key_shortcut.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

TEST(KeyShortcutTest, KeyClicksTheButtonOnlyWhileItCanBePressed) {
    Engine engine;
    Object& canvas = Object::Create("Canvas");
    canvas.AddComponent<Canvas>();
    Object& park = Object::Create("GearP", &canvas);
    park.AddComponent<Image>();
    auto& button = park.AddComponent<Button>();
    park.AddComponent<KeyShortcut>().key = Key::P;
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    ScriptedInput hands;
    const auto tap = [&] {
        hands.TapKey(Key::P);
        // Frames go on after the tap, so a click repeated on a later frame would show in the
        // count.
        for (int i = 0; i < 3; ++i)
            engine.Frame(1.0 / 60);
    };

    tap();
    EXPECT_EQ(clicks, 1) << "one press, one click, however long the key is down";
    button.interactable = false;
    tap();
    // Each refused tap meets one obstacle alone: first a button that is not interactable on an
    // active object, now an interactable one on an inactive object. A click from either would make
    // the count 2.
    park.SetActive(false);
    button.interactable = true;
    tap();
    EXPECT_EQ(clicks, 1);
    park.SetActive(true);
    tap();
    EXPECT_EQ(clicks, 2);
}

// The gear's pad button works it as its key does, and its prompt names whichever was used last.
TEST(KeyShortcutTest, PadButtonClicksAndThePromptFollowsTheDevice) {
    Engine engine;
    Object& canvas = Object::Create("Canvas");
    canvas.AddComponent<Canvas>();
    Object& park = Object::Create("GearP", &canvas);
    park.AddComponent<Image>();
    auto& button = park.AddComponent<Button>();
    auto& shortcut = park.AddComponent<KeyShortcut>();
    shortcut.key = Key::P;
    shortcut.pad = GamepadButton::Y;
    Object& label = Object::Create("Prompt", &park);
    auto& text = label.AddComponent<Text>();
    auto& prompt = label.AddComponent<ButtonPrompt>();
    prompt.keyText = "P";
    prompt.padText = "Y";
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    ScriptedInput hands;
    const auto frames = [&] {
        for (int i = 0; i < 3; ++i)
            engine.Frame(1.0 / 60);
    };
    frames();
    EXPECT_EQ(text.text, "P");
    hands.PressGamepadButton(GamepadButton::Y);
    hands.ReleaseGamepadButton(GamepadButton::Y);
    frames();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(text.text, "Y");
    hands.PressGamepadButton(GamepadButton::X);  // another pad button: no click
    frames();
    EXPECT_EQ(clicks, 1);
    // X was pressed and not released, so the key must win the prompt back from a pad button still
    // down.
    hands.TapKey(Key::P);
    frames();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(text.text, "P");
    // A finger on the screen names nothing (a phone has no keys); the mouse names the key again.
    hands.PointerDown({400, 300}, 0);
    frames();
    EXPECT_EQ(text.text, "");
    hands.PointerUp({400, 300}, 0);
    // Finger and mouse use the same point, so only the pointer id tells them apart.
    hands.Click({400, 300}, kMousePointerId);
    frames();
    EXPECT_EQ(text.text, "P");
}

}  // namespace
}  // namespace engine
