// The confirm step of a purchase: a dialog over everything else, with the product, its price and
// two buttons ("BillingDialog/Panel/Buy", "BillingDialog/Panel/Cancel").
#include <string>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "sdk/billing/billing_service.h"

namespace sdk::billing {
namespace {

constexpr int kDialogSortOrder = 1000;  // above the game's canvases

// Creates a child widget and places it under the parent; the RectTransform is used unchecked, so
// CreateWidget has to supply one.
engine::Object& Widget(engine::Object& parent, std::string name, engine::Vec2 pos,
                       engine::Vec2 size) {
    engine::Object& obj = engine::ui::CreateWidget(std::move(name), &parent);
    auto* rt = obj.GetComponent<engine::RectTransform>();
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return obj;
}

engine::Text& Label(engine::Object& parent, std::string name, engine::Vec2 pos, engine::Vec2 size,
                    std::string text, int fontSize, engine::Color color) {
    auto& label = Widget(parent, std::move(name), pos, size).AddComponent<engine::Text>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.color = color;
    label.alignment = engine::TextAnchor::MiddleCenter;
    label.bold = true;
    // Lets presses pass through the caption to the button image beneath it.
    label.raycastTarget = false;
    return label;
}

// Builds the image first, because the button keeps a pointer to it as its target graphic. The
// caption is stretched over the button afterwards, so the size given to Label is only a starting
// value.
engine::Button& MakeButton(engine::Object& parent, std::string name, engine::Vec2 pos,
                           std::string sprite, engine::Color color, std::string caption) {
    engine::Object& obj = Widget(parent, std::move(name), pos, {300, 110});
    auto& image = obj.AddComponent<engine::Image>();
    image.sprite = std::move(sprite);
    image.color = color;
    auto& button = obj.AddComponent<engine::Button>();
    button.targetGraphic = &image;
    Label(obj, "Text", {0, 0}, {300, 110}, std::move(caption), 44, engine::Color::white)
        .GetObject()
        .GetComponent<engine::RectTransform>()
        ->Stretch();
    return button;
}

}  // namespace

void BillingService::OpenDialog(const Product& product) {
    // Removes any earlier dialog, so dialog_ never loses track of one that is still open.
    CloseDialog();
    engine::Engine& e = engine::Engine::Current();
    engine::Object& root = engine::Object::Create("BillingDialog");
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.sortOrder = kDialogSortOrder;
    // A scene load while the player decides does not take the dialog away.
    e.DontDestroyOnLoad(root);

    // Stretched over the whole canvas and created ahead of the panel, so that the panel and its
    // buttons lie on top of it.
    engine::Object& shade = engine::ui::CreateWidget("Shade", &root);
    shade.GetComponent<engine::RectTransform>()->Stretch();
    shade.AddComponent<engine::Image>().color = {0, 0, 0, 0.65f};  // catches stray presses

    engine::Object& panel = Widget(root, "Panel", {0, 0}, {900, 560});
    auto& back = panel.AddComponent<engine::Image>();
    back.sprite = "panel_round";
    back.color = {0.97f, 0.97f, 0.99f, 1};

    const engine::Color ink{0.13f, 0.15f, 0.20f, 1};
    Label(panel, "Title", {0, 200}, {820, 80}, "Confirm purchase", 56, ink);
    // The catalogue stores string views, so the label gets its own string copy.
    Label(panel, "Product", {0, 90}, {820, 80}, std::string(product.title), 48,
          {0.11f, 0.27f, 0.55f, 1});
    Label(panel, "Price", {0, 0}, {820, 70}, std::string(product.price), 52,
          {0.20f, 0.60f, 0.20f, 1});
    Label(panel, "Note", {0, -70}, {820, 50}, "Test purchase: no money is charged", 28,
          {0.45f, 0.45f, 0.50f, 1});

    // The two buttons are 300 wide and their positions 360 apart, which leaves a gap of 60. The
    // handlers capture nothing and look the service up when pressed, so they hold no pointer to
    // this object. Both answers lead to CloseDialog, which destroys the dialog that contains the
    // buttons.
    MakeButton(panel, "Buy", {-180, -190}, "button_green", {0.30f, 0.78f, 0.27f, 1}, "BUY")
        .onClick.AddLayoutListener([] { Service().Approve(); });
    MakeButton(panel, "Cancel", {180, -190}, "button_red", {0.92f, 0.26f, 0.24f, 1}, "CANCEL")
        .onClick.AddLayoutListener([] { Service().Cancel(); });
    dialog_ = &root;
}

// Does nothing to the scene when no dialog exists, which lets OpenDialog call it unconditionally.
// The reference is reset as well, so Dialog() returns null straight away, whenever the engine
// carries out the destruction.
void BillingService::CloseDialog() {
    if (auto* d = dialog_.Get()) engine::Engine::Current().Destroy(*d);
    dialog_.Reset();
}

}  // namespace sdk::billing
