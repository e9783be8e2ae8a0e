#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"

namespace engine::testing {

// An engine with one canvas on a 1920 × 1080 screen (one canvas unit a pixel) and helpers to lay
// out boxes by their lower-left corner.
class UiTest : public ::testing::Test {
  protected:
    UiTest() {
        canvasObject_ = &Object::Create("Canvas");
        canvas_ = &canvasObject_->AddComponent<Canvas>();
    }

    // A widget with an image, its lower-left corner at min inside its parent's rectangle.
    Object& Box(const std::string& name, Vec2 min, Vec2 size, Object* parent = nullptr) {
        Object& o = ui::CreateWidget(name, parent ? parent : canvasObject_);
        auto* rt = o.GetComponent<RectTransform>();
        rt->SetAnchor({0, 0});
        rt->pivot = {0, 0};
        rt->anchoredPosition = min;
        rt->sizeDelta = size;
        o.AddComponent<Image>();
        return o;
    }

    // A button box that counts its clicks in *clicks.
    Button& ButtonBox(const std::string& name, Vec2 min, Vec2 size, int* clicks,
                      Object* parent = nullptr) {
        Object& o = Box(name, min, size, parent);
        auto& b = o.AddComponent<Button>();
        b.onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }

    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i)
            engine_.Frame(1.0 / 60);
    }

    Engine engine_;
    Object* canvasObject_ = nullptr;
    Canvas* canvas_ = nullptr;
    ScriptedInput input_;
};

}  // namespace engine::testing
