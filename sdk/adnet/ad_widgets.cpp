/*
 * Builds the canvas layers and simple widgets that the ad screens are made of. Layer makes the
 * root, and Box places a rectangle under a parent; the panels and labels add one graphic to a Box,
 * and PushButton adds a button to a Panel. The returned references point to components owned by
 * the engine's objects, so callers that keep them hold engine references, as AdOverlay does.
 */
#include "sdk/adnet/ad_widgets.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace sdk::adnet::widgets {

namespace {
// Shared by Layer and LayerSize, so a size measured by the probe matches a real layer.
void SetUpCanvas(engine::Canvas& canvas, int sortOrder) {
    canvas.scaleMode = engine::Canvas::ScaleMode::ScaleWithScreenSize;
    canvas.referenceResolution = kReferenceScreen;
    canvas.matchWidthOrHeight = 0.5f;
    canvas.sortOrder = sortOrder;
}
}  // namespace

engine::Object& Layer(std::string name, int sortOrder) {
    engine::Object& root = engine::Object::Create(std::move(name));
    SetUpCanvas(root.AddComponent<engine::Canvas>(), sortOrder);
    // A scene change will not remove the layer, so whoever creates it must destroy it.
    engine::Game().DontDestroyOnLoad(root);
    return root;
}

engine::Vec2 LayerSize() {
    engine::Canvas probe;  // only its sizing rule is used
    SetUpCanvas(probe, 0);
    return probe.Size();
}

engine::Object& Box(engine::Object& parent, std::string name, engine::Vec2 anchorMin,
                    engine::Vec2 anchorMax, engine::Vec2 pos, engine::Vec2 size) {
    engine::Object& obj = engine::ui::CreateWidget(std::move(name), &parent);
    auto* rt = obj.GetComponent<engine::RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    // The pivot is the midpoint of the anchors, so a box anchored to a corner is placed by that
    // same corner. The close button, with anchor {1, 1} and x offset -50, has its right edge 50
    // units inside the parent's.
    rt->pivot = (anchorMin + anchorMax) * 0.5f;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return obj;
}

engine::Image& Panel(engine::Object& parent, std::string name, engine::Vec2 anchor,
                     engine::Vec2 pos, engine::Vec2 size, engine::Color color) {
    engine::Image& img =
        Box(parent, std::move(name), anchor, anchor, pos, size).AddComponent<engine::Image>();
    img.color = color;
    return img;
}

engine::Image& FullPanel(engine::Object& parent, std::string name, engine::Color color) {
    // Anchors on opposite corners with zero size and offset make the panel fill its parent and
    // follow its size.
    engine::Image& img =
        Box(parent, std::move(name), {0, 0}, {1, 1}, {0, 0}, {0, 0}).AddComponent<engine::Image>();
    img.color = color;
    return img;
}

engine::Text& Label(engine::Object& parent, std::string name, engine::Vec2 anchor, engine::Vec2 pos,
                    engine::Vec2 size, std::string text, int fontSize, engine::Color color) {
    engine::Text& t =
        Box(parent, std::move(name), anchor, anchor, pos, size).AddComponent<engine::Text>();
    t.text = std::move(text);
    t.fontSize = fontSize;
    t.color = color;
    t.alignment = engine::TextAnchor::MiddleCenter;
    // Text takes no presses, so a caption does not block the button beneath it.
    t.raycastTarget = false;
    return t;
}

engine::Button& PushButton(engine::Object& parent, std::string name, engine::Vec2 anchor,
                           engine::Vec2 pos, engine::Vec2 size, std::string caption,
                           engine::Color color) {
    engine::Image& img = Panel(parent, std::move(name), anchor, pos, size, color);
    engine::Object& obj = img.GetObject();
    engine::Button& button = obj.AddComponent<engine::Button>();
    // The background image is the button's target graphic, which AdOverlay recolours when closing
    // is allowed.
    button.targetGraphic = &img;
    // With an empty caption no label is made, which leaves room for the caller's own, as in the ad
    // body.
    if (!caption.empty()) {
        Label(obj, "Text", {0.5f, 0.5f}, {0, 0}, size, std::move(caption), 18,
              {0.1f, 0.1f, 0.1f, 1});
    }
    return button;
}

}  // namespace sdk::adnet::widgets
