/*
 * Builds widgets in layers: Widget makes a placed rectangle, Picture and Label put an image or a
 * text on one, and MakeButton puts a button on a picture with a label as its caption. Prompt hangs
 * a further label on an existing button, and PromptBelow and MarkBack start from Prompt.
 */
#include "game/kit/widget_kit.h"

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/key_shortcut.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"

namespace game::kit {

engine::Text& Prompt(engine::Object& button, std::string keyText, std::string padText) {
    // keyText is copied here because the ButtonPrompt below still needs it; moving it already at
    // this point would leave the prompt without its text.
    engine::Text& text = Label(button, "Prompt", {-6, 6}, {90, 30}, keyText, 24, palette::white,
                               engine::TextAnchor::LowerRight, true, {1, 0});
    // With anchor and pivot both at the lower right, the offset {-6, 6} insets the caption's own
    // corner: its 90 by 30 box spans 96 to 6 units left of the button's right edge and 6 to 36
    // above its bottom.
    Rect(text.GetObject()).pivot = {1, 0};
    auto& prompt = text.GetObject().AddComponent<engine::ButtonPrompt>();
    prompt.keyText = std::move(keyText);
    prompt.padText = std::move(padText);
    return text;
}

engine::Text& PromptBelow(engine::Object& button, std::string keyText, std::string padText) {
    engine::Text& text = Prompt(button, std::move(keyText), std::move(padText));
    engine::RectTransform& rt = Rect(text.GetObject());
    // The anchor moves to the middle of the button's bottom edge and the pivot to the caption's
    // top, so the offset of -2 leaves a gap of 2 and the 30 high box ends 32 below the button.
    rt.SetAnchor({0.5f, 0});
    rt.pivot = {0.5f, 1};
    rt.anchoredPosition = {0, -2};
    text.alignment = engine::TextAnchor::UpperCenter;
    return text;
}

engine::Button& MarkBack(engine::Button& button, std::string keyText, bool padOnly) {
    button.GetObject().AddComponent<engine::BackButton>().padOnly = padOnly;
    Prompt(button.GetObject(), std::move(keyText), "B");
    return button;
}

engine::RectTransform& Rect(engine::Object& widget) {
    // The result is dereferenced untested, so the widget must already have a RectTransform.
    return *widget.GetComponent<engine::RectTransform>();
}

engine::Object& Widget(engine::Object& parent, std::string name, engine::Vec2 pos,
                       engine::Vec2 size, engine::Vec2 anchor) {
    engine::Object& obj = engine::ui::CreateWidget(std::move(name), &parent);
    auto* rt = obj.GetComponent<engine::RectTransform>();
    rt->SetAnchor(anchor);
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return obj;
}

engine::Object& Fill(engine::Object& parent, std::string name) {
    engine::Object& obj = engine::ui::CreateWidget(std::move(name), &parent);
    obj.GetComponent<engine::RectTransform>()->Stretch();
    return obj;
}

engine::Image& Picture(engine::Object& parent, std::string name, engine::Vec2 pos,
                       engine::Vec2 size, std::string sprite, engine::Color color,
                       engine::Vec2 anchor) {
    engine::Object& obj = Widget(parent, std::move(name), pos, size, anchor);
    auto& image = obj.AddComponent<engine::Image>();
    image.sprite = std::move(sprite);
    image.color = color;
    return image;
}

engine::Text& Label(engine::Object& parent, std::string name, engine::Vec2 pos, engine::Vec2 size,
                    std::string text, int fontSize, engine::Color color,
                    engine::TextAnchor alignment, bool bold, engine::Vec2 anchor) {
    engine::Object& obj = Widget(parent, std::move(name), pos, size, anchor);
    auto& label = obj.AddComponent<engine::Text>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.color = color;
    label.alignment = alignment;
    label.bold = bold;
    // A caption may cover its whole button, so the text leaves the pointer to the picture beneath.
    label.raycastTarget = false;
    return label;
}

engine::Button& MakeButton(engine::Object& parent, std::string name, engine::Vec2 pos,
                           engine::Vec2 size, std::string sprite, engine::Color color,
                           std::string caption, int fontSize, engine::Vec2 anchor) {
    engine::Image& image =
        Picture(parent, std::move(name), pos, size, std::move(sprite), color, anchor);
    engine::Object& obj = image.GetObject();
    auto& button = obj.AddComponent<engine::Button>();
    button.targetGraphic = &image;
    // Without a caption no "Text" child is made at all.
    if (!caption.empty()) {
        engine::Text& text = Label(obj, "Text", {0, 0}, size, std::move(caption), fontSize);
        // Stretching replaces the fixed size given to Label, so the caption keeps filling the
        // button if that is resized later.
        text.GetObject().GetComponent<engine::RectTransform>()->Stretch();
    }
    return button;
}

}  // namespace game::kit
