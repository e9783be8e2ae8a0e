#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/layout.h"

namespace game::testing {

// The gamepad's focus order on the page that is up now, from where its widgets stand: the pad
// reaches at least one widget; the order reads in rows from the top, each from the left; every
// move of the d-pad lands on a widget in its direction; and the d-pad leads from the first
// widget to every other one. `frame` runs one frame of the engine.
inline void ExpectPadFocusOrder(engine::ScriptedInput& pad, const std::function<void()>& frame,
                                const std::string& page) {
    SCOPED_TRACE(page);
    // X does nothing on any page: it only makes the pad the last device used.
    pad.PressGamepadButton(engine::GamepadButton::X);
    pad.ReleaseGamepadButton(engine::GamepadButton::X);
    frame();
    frame();
    engine::FocusNavigator& nav = engine::FocusNavigator::Get();
    const std::vector<engine::Object*> order = nav.Reachable();
    ASSERT_FALSE(order.empty()) << "the pad reaches nothing";
    ASSERT_NE(nav.Focused(), nullptr);
    const auto centre = [](const engine::Object* o) { return engine::ui::ScreenRect(*o).Center(); };
    for (std::size_t i = 1; i < order.size(); ++i) {
        const engine::Vec2 a = centre(order[i - 1]), b = centre(order[i]);
        const bool sameRow = a.y - b.y < 30;
        EXPECT_TRUE(sameRow ? b.x >= a.x : b.y < a.y)
            << order[i - 1]->Path() << " comes before " << order[i]->Path();
    }
    const engine::Vec2 dirs[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    std::set<engine::Object*> reached{order.front()};
    std::vector<engine::Object*> todo{order.front()};
    while (!todo.empty()) {
        engine::Object* from = todo.back();
        todo.pop_back();
        for (const engine::Vec2 d : dirs) {
            nav.Focus(from);
            // Where everything stands before the move (a move may scroll the page).
            std::map<engine::Object*, engine::Vec2> before;
            for (engine::Object* o : nav.Reachable())
                before[o] = centre(o);
            if (!nav.Move(d)) continue;
            engine::Object* to = nav.Focused();
            ASSERT_NE(to, nullptr);
            ASSERT_TRUE(before.count(to));
            const engine::Vec2 step = before[to] - before[from];
            EXPECT_GT(step.x * d.x + step.y * d.y, 0)
                << "from " << from->Path() << " the d-pad goes back to " << to->Path();
            if (reached.insert(to).second) todo.push_back(to);
        }
    }
    for (engine::Object* o : order)
        EXPECT_TRUE(reached.count(o)) << "the d-pad never leads to " << o->Path();
    nav.Focus(order.front());
}

}  // namespace game::testing
