// The lucky panel and the coin shower of the "InGame" scene: the panel's widgets (title, bottom
// text, reward displays, the lucky and unlucky buttons) and its 3D stage of three gift boxes in
// front of the camera, and the burst of coins of the minutes reward. Names: docs/ingame-names.md.
#include <string>

#include "engine/core/object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/kit/widget_kit.h"
#include "game/play/coin_shower.h"
#include "game/play/game_manager.h"
#include "game/play/lucky_stage.h"
#include "game/scenes/ingame_props.h"

namespace game {
namespace {

using engine::Color;
using engine::Object;
using engine::Vec2;
using engine::Vec3;
namespace pal = kit::palette;

constexpr float kPanelAway = 3000;  // the panel's resting local x, off the right of the screen
constexpr float kBoxSpacing = 0.95f;
constexpr float kBoxScale = 0.55f;
constexpr const char* kSpotNames[] = {"GiftSpotLeft", "GiftSpotMiddle", "GiftSpotRight"};

using kit::Bind;

// One row describes both halves of a gift: Display takes its caption and icon, BuildLuckyStage its
// two colours. The row index is the box number, so the box and the display revealed for it agree.
struct Gift {
    const char* caption;
    const char* icon;
    Color box;
    Color ribbon;
};
// Boxes 1 and 2 win, box 3 is empty.
const Gift kGifts[4] = {{},
                        {"WINNER!", "icon_star", pal::red, pal::yellow},
                        {"WINNER!", "icon_vip", pal::blue, pal::white},
                        {"EMPTY", "icon_close", pal::green, {1, 0.5f, 0.8f, 1}}};

// A reward display: a round badge with a picture and a caption, hidden until revealed.
Object& Display(Object& panel, int n) {
    // Takes n from 1 to 3, as row 0 of kGifts is blank. The displays all sit at the panel's
    // centre, on top of each other, so they can only be read one at a time.
    engine::Image& badge =
        kit::Picture(panel, "RewardNo" + std::to_string(n), {0, 0}, {230, 230}, "button_round",
                     n == 3 ? pal::dark.WithAlpha(0.85f) : pal::orange);
    badge.raycastTarget = false;
    Object& b = badge.GetObject();
    kit::Picture(b, "Icon", {0, 20}, {130, 130}, kGifts[n].icon, pal::white).raycastTarget = false;
    kit::Label(b, "Caption", {0, -80}, {300, 70}, kGifts[n].caption, 44, pal::white);
    b.SetActive(false);
    return b;
}

}  // namespace

Object& BuildLuckyPanel(Object& canvas, GameManager& gm) {
    Object& panel = kit::Fill(canvas, "LuckyPanel");
    panel.SetLocalPosition({kPanelAway, 0, 0});
    gm.luckyPanel = &panel;

    // The title and the bottom line rest in their own places and are pushed further out when a
    // winning pick is closed.
    Object& title = kit::Widget(panel, "TiteLuckyPanel", {0, 0}, {1200, 160});
    title.SetLocalPosition({0, 400, 0});
    engine::Image& ribbon =
        kit::Picture(title, "Ribbon", {0, 0}, {1000, 150}, "ribbon", pal::purple);
    ribbon.raycastTarget = false;
    // The words of both lines follow the pick (LuckyStage::LinesFor).
    kit::Label(ribbon.GetObject(), "Title", {0, 8}, {900, 120}, LuckyStage::kBeforePick.title, 72,
               pal::white);
    gm.titeLuckyPanel = &title;

    Object& bottom = kit::Widget(panel, "BottomTextLuckyPanel", {0, 0}, {1400, 100});
    bottom.SetLocalPosition({0, -400, 0});
    engine::Image& band =
        kit::Picture(bottom, "Band", {0, 0}, {1100, 100}, "panel_round", pal::dark.WithAlpha(0.7f));
    band.raycastTarget = false;
    kit::Label(band.GetObject(), "Text", {0, 0}, {1050, 90}, LuckyStage::kBeforePick.bottom, 50,
               pal::white);
    gm.bottomTextLuckyPanel = &bottom;

    // The losing pick's message and its button stand over the bottom line, which stays.
    gm.textForBetterThenNExtTime =
        &kit::Label(panel, "TextForBetterThenNExtTime", {0, -90}, {1200, 110}, "", 64, pal::yellow);

    // The pad's picks, one over the box at each place (LuckyStage places them).
    for (const char* place : kSpotNames) {
        Object& spot = kit::Widget(panel, place, {0, 0}, {100, 100});
        auto& look = spot.AddComponent<engine::Image>();
        look.color = {1, 1, 1, 0};
        look.raycastTarget = false;
        auto& pick = spot.AddComponent<engine::Button>();
        pick.padOnly = true;
        Bind(pick, pick,
             [](engine::Button& b) { engine::FocusNavigator::TapWorldUnder(b.GetObject()); });
        spot.SetActive(false);
    }

    gm.rewardNo.assign(4, nullptr);
    for (int n = 1; n <= 3; ++n)
        gm.rewardNo[static_cast<std::size_t>(n)] = &Display(panel, n);

    Object& lucky = kit::Widget(panel, "LuckyBtns", {0, -250}, {600, 160});
    engine::Button& claim = kit::MakeButton(lucky, "LuckyBtn", {0, 0}, {440, 140}, "button_green",
                                            pal::green, "GREAT!", 60);
    Bind(claim, gm, [](GameManager& g) { g.OnLucky(); });
    lucky.SetActive(false);
    gm.luckyBtns = {&lucky};

    Object& unlucky = kit::Widget(panel, "UnluckyBtns", {0, -250}, {600, 160});
    engine::Button& go = kit::MakeButton(unlucky, "UnluckyBtn", {0, 0}, {440, 130}, "button_blue",
                                         pal::deepBlue, "CONTINUE", 54);
    Bind(go, gm, [](GameManager& g) { g.OnUnlucky(); });
    unlucky.SetActive(false);
    gm.unluckyBtns = {&unlucky};
    return panel;
}

void BuildLuckyStage(GameManager& gm, Object& camera, Object& canvas) {
    Object& stageObj = Object::Create("LuckyStage", &camera);
    auto& stage = stageObj.AddComponent<LuckyStage>();
    Object& content = Object::Create("LuckyBoxes", &stageObj);
    content.SetLocalPosition({0, 0, stage.distance});
    content.SetActive(false);

    // A dark board behind the boxes, so that they stand out from the level: wide and tall enough
    // to fill the view at any window shape, so no strip of the level shows round it.
    Object& board = Object::Create("LuckyBoard", &content);
    board.SetLocalPosition({0, 0, 1.6f});
    auto& look = board.AddComponent<engine::MeshRenderer>();
    look.primitive = engine::Primitive::Box;
    look.size = {24, 14, 0.05f};
    look.color = {0.12f, 0.16f, 0.36f, 1};
    look.secondColor = {0.16f, 0.22f, 0.46f, 1};
    look.pattern = engine::Pattern::Stripes;
    look.patternScale = 0.6f;
    look.emissive = {0.15f, 0.2f, 0.45f, 0.6f};
    look.castShadows = false;

    Object& middle = Object::Create("MiddlePos", &content);
    middle.SetLocalPosition({0, 0.05f, 0});
    gm.middlePos = &middle;

    gm.luckyBoxes.assign(4, nullptr);
    gm.exploder.assign(4, nullptr);
    stage.boxes.assign(4, nullptr);
    stage.displays = gm.rewardNo;
    for (int n = 1; n <= 3; ++n) {
        Object& holder = Object::Create("LuckyBox" + std::to_string(n), &content);
        holder.SetLocalPosition({kBoxSpacing * static_cast<float>(n - 2), 0.05f, 0});
        holder.SetLocalScale(Vec3(kBoxScale));
        holder.SetLocalEulerAngles({-12, 18.0f * static_cast<float>(2 - n), 0});
        const Gift& g = kGifts[n];
        Object& box = BuildGiftBox("GiftBox" + std::to_string(n), g.box, g.ribbon, n, &holder);
        gm.luckyBoxes[static_cast<std::size_t>(n)] = &holder;
        gm.exploder[static_cast<std::size_t>(n)] = &box;
        stage.boxes[static_cast<std::size_t>(n)] = &holder;
    }
    stage.panel = gm.luckyPanel;
    if (Object* title = canvas.Find("LuckyPanel/TiteLuckyPanel/Ribbon/Title"))
        stage.title = title->GetComponent<engine::Text>();
    if (Object* bottom = canvas.Find("LuckyPanel/BottomTextLuckyPanel/Band/Text"))
        stage.bottomLine = bottom->GetComponent<engine::Text>();
    for (const char* place : kSpotNames) {
        if (Object* spot = canvas.Find(std::string("LuckyPanel/") + place))
            stage.spots.emplace_back(spot);
    }
    stage.content = &content;
    stage.covers = {gm.blackFadeCom};
    if (gm.parkingImage.Alive()) stage.covers.emplace_back(&gm.parkingImage->GetObject());
    stage.canvas = canvas.GetComponent<engine::Canvas>();
}

// Builds all 48 coins up front, stacked at the centre. Both the pack and each coin start inactive,
// so switching on the pack alone shows nothing.
void BuildCoinShower(Object& canvas, GameManager& gm) {
    Object& shower = kit::Fill(canvas, "CoinsAnimationPack");
    auto& burst = shower.AddComponent<CoinShower>();
    for (int i = 0; i < 48; ++i) {
        engine::Image& coin = kit::Picture(shower, "Coin" + std::to_string(i + 1), {0, 0}, {84, 84},
                                           "icon_coin", pal::white);
        // Flying coins must not swallow presses meant for buttons beneath them.
        coin.raycastTarget = false;
        coin.GetObject().SetActive(false);
        burst.coins.emplace_back(&coin.GetObject());
    }
    shower.SetActive(false);
    gm.coinsAnimationPack = &shower;
}

}  // namespace game
