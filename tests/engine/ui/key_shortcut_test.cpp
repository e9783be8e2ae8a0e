#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/key_shortcut.h"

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
        for (int i = 0; i < 3; ++i)
            engine.Frame(1.0 / 60);
    };

    tap();
    EXPECT_EQ(clicks, 1) << "one press, one click, however long the key is down";
    button.interactable = false;
    tap();
    park.SetActive(false);
    button.interactable = true;
    tap();
    EXPECT_EQ(clicks, 1);
    park.SetActive(true);
    tap();
    EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace engine
