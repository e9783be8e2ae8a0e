#pragma once

#include <functional>
#include <string>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/color.h"
#include "engine/ui/text.h"

namespace engine {
class Object;
class Image;
class RectTransform;
}  // namespace engine

// Small helpers for laying out widget trees in code, shared by the scenes' pages and the popup.
// Positions and sizes are in canvas units; y grows upwards.
namespace game::kit {

// The game's palette: bright, saturated colours on a sky-blue background.
namespace palette {
inline constexpr engine::Color sky{0.31f, 0.67f, 0.96f, 1};
inline constexpr engine::Color blue{0.20f, 0.55f, 0.95f, 1};
inline constexpr engine::Color deepBlue{0.11f, 0.27f, 0.55f, 1};
inline constexpr engine::Color panel{0.98f, 0.96f, 0.90f, 1};
inline constexpr engine::Color green{0.30f, 0.78f, 0.27f, 1};
inline constexpr engine::Color orange{1.0f, 0.60f, 0.10f, 1};
inline constexpr engine::Color red{0.92f, 0.26f, 0.24f, 1};
inline constexpr engine::Color yellow{1.0f, 0.84f, 0.15f, 1};
inline constexpr engine::Color purple{0.55f, 0.33f, 0.85f, 1};
inline constexpr engine::Color dark{0.13f, 0.15f, 0.20f, 1};
inline constexpr engine::Color dim{0, 0, 0, 0.6f};
inline constexpr engine::Color white{1, 1, 1, 1};
}  // namespace palette

// A widget anchored at a point of its parent (fractions, centre by default), its pivot at its
// centre, placed at pos from that point.
engine::Object& Widget(engine::Object& parent, std::string name, engine::Vec2 pos,
                       engine::Vec2 size, engine::Vec2 anchor = {0.5f, 0.5f});
// A widget that fills its parent.
engine::Object& Fill(engine::Object& parent, std::string name);
// An image widget: a sprite by name tinted by a colour.
engine::Image& Picture(engine::Object& parent, std::string name, engine::Vec2 pos,
                       engine::Vec2 size, std::string sprite, engine::Color color,
                       engine::Vec2 anchor = {0.5f, 0.5f});
// A text widget; it does not catch the pointer.
engine::Text& Label(engine::Object& parent, std::string name, engine::Vec2 pos, engine::Vec2 size,
                    std::string text, int fontSize, engine::Color color = palette::white,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter,
                    bool bold = true, engine::Vec2 anchor = {0.5f, 0.5f});
// A button with its picture and an optional caption (child "Text").
engine::Button& MakeButton(engine::Object& parent, std::string name, engine::Vec2 pos,
                           engine::Vec2 size, std::string sprite, engine::Color color,
                           std::string caption = {}, int fontSize = 40,
                           engine::Vec2 anchor = {0.5f, 0.5f});

// A small caption in a button's lower right corner naming what works it from the keyboard
// (keyText) or from a gamepad (padText), whichever the player used last.
engine::Text& Prompt(engine::Object& button, std::string keyText, std::string padText);
// The same caption under a small button, whose own letter a corner caption would cover.
engine::Text& PromptBelow(engine::Object& button, std::string keyText, std::string padText);

// Marks a button as its page's back button (the back action presses it while it shows; with
// padOnly only the pad's B does) with a prompt of B on a pad, and keyText (none by default) for
// the keyboard.
engine::Button& MarkBack(engine::Button& button, std::string keyText = {}, bool padOnly = false);

// The layout rectangle of a widget (one made by the helpers above).
engine::RectTransform& Rect(engine::Object& widget);

// Binds a widget event (a press, a release), as part of the layout, to an action on target: one
// of its methods (&Menu::OnShop) or a callable taking it ([](Menu& m) { m.OnTapCars(1); }).
// Events once the target is gone do nothing.
template <class C, class F>
void Bind(engine::UiEvent<>& event, C& target, F action) {
    event.AddLayoutListener(target, [&target, action] { std::invoke(action, target); });
}

// The same for a press of a button.
template <class C, class F>
void Bind(engine::Button& button, C& target, F action) {
    Bind(button.onClick, target, action);
}

}  // namespace game::kit
