// The layout kit's button binding: a press runs the action on its target while the target lives.
#include "game/kit/widget_kit.h"

#include <gtest/gtest.h>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"

namespace game {
namespace {

int presses = 0;  // kept outside the target, to be read after it is gone

class Counter : public engine::Component {
  public:
    void Press() { ++presses; }
};

TEST(WidgetKit, BindRunsAMethodOrACallableOnTheTargetOnlyWhileItLives) {
    engine::Engine engine;
    engine::Object& canvas = engine::Object::Create("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::Button& b =
        kit::MakeButton(canvas, "B", {0, 0}, {100, 50}, "button_green", kit::palette::green);
    engine::Object& holder = engine::Object::Create("Holder");
    Counter& counter = holder.AddComponent<Counter>();
    kit::Bind(b, counter, &Counter::Press);
    kit::Bind(b, counter, [](Counter&) { presses += 10; });
    presses = 0;
    b.Click();
    EXPECT_EQ(presses, 11);

    engine.DestroyImmediate(holder);
    b.Click();  // the target is gone: nothing runs
    EXPECT_EQ(presses, 11);
}

}  // namespace
}  // namespace game
