/*
 * Keeps the 3D gift boxes and the 2D lucky panel lined up while the panel slides. Each LateUpdate
 * first decides from the panel's offset whether the stage is shown, then moves and scales the
 * stage, and only then projects the boxes back to the screen to place the reward displays and the
 * gamepad's spots. The pick itself is made elsewhere: the level controller's luckyNo is read here,
 * and it selects the lines and ends the spots.
 */
#include "game/play/lucky_stage.h"

#include <algorithm>
#include <cmath>

#include "engine/core/camera.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/physics/object_tap.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "game/play/game_manager.h"

namespace game {

// The panel counts as on screen while its offset from the centre is less than one canvas width. On
// a canvas 1920 wide, x = 1900 is still on and x = 1920 is off, to either side.
bool LuckyStage::OnScreen() const {
    const engine::Object* p = panel.Get();
    const engine::Canvas* c = canvas.Get();
    if (!p || !c || !p->ActiveInHierarchy()) return false;
    return std::abs(p->LocalPosition().x) < c->Size().x;
}

const LuckyStage::Lines& LuckyStage::LinesFor(int picked) {
    if (picked == 3) return kLost;
    return picked == 1 || picked == 2 ? kWon : kBeforePick;
}

float LuckyStage::Scale() const {
    // The canvas shows the reference's 1080 units of height or more: on a taller window (4:3)
    // the camera's view holds more units, and the stage shrinks by as much.
    const engine::Canvas* c = canvas.Get();
    // A canvas 1440 units high gives 1080 / 1440 = 0.75. The max keeps the result at 1 for lower
    // canvases, and a missing canvas counts as the reference height.
    const float units = c ? c->Size().y : kReferenceHeight;
    return kReferenceHeight / std::max(units, kReferenceHeight);
}

void LuckyStage::Relabel() {
    const GameManager* gm = GameManager::instance.Get();
    const int picked = gm ? gm->luckyNo : 0;
    const Lines& lines = LinesFor(picked);
    const bool pad = engine::Input::LastDevice() == engine::InputDevice::Gamepad;
    // The device is looked up every frame, so the hint follows a player who puts the pad down or
    // picks it up. After a pick the line is the same for both.
    const char* bottom = picked == 0 && pad ? kBeforePickPad : lines.bottom;
    if (engine::Text* t = title.Get(); t && t->text != lines.title) t->text = lines.title;
    if (engine::Text* t = bottomLine.Get(); t && t->text != bottom) t->text = bottom;
}

void LuckyStage::PlaceSpots(const engine::Camera* camera, float perUnit) {
    const GameManager* gm = GameManager::instance.Get();
    const engine::Canvas* c = canvas.Get();
    const engine::Object* p = panel.Get();
    // Where each box shows (pixels) and how big a spot over it is (canvas units), left to right.
    std::vector<std::pair<engine::Vec2, float>> shown;
    const engine::Vec2 screen{static_cast<float>(engine::Screen::Width()),
                              static_cast<float>(engine::Screen::Height())};
    if (camera && c && p && gm && gm->luckyNo == 0) {
        for (const auto& ref : boxes) {
            const engine::Object* box = ref.Get();
            engine::Vec2 at;
            if (!box || !box->ActiveInHierarchy() ||
                !engine::WorldToScreenPoint(*camera, box->Position(), screen, at))
                continue;
            // The spot's side goes from box units to metres through the box's world scale, then to
            // canvas units. With a scale of 0.3 and 0.0025 m per unit, 1.5 * 0.3 / 0.0025 = 180
            // units.
            shown.emplace_back(at, spotSize * box->LossyScale().x / perUnit);
        }
    }
    // The shuffle separates box numbers from places, so the order has to come from the screen:
    // spot 0 is then the leftmost box whatever its number.
    std::sort(shown.begin(), shown.end(),
              [](const auto& a, const auto& b) { return a.first.x < b.first.x; });
    for (std::size_t i = 0; i < spots.size(); ++i) {
        engine::Object* spot = spots[i].Get();
        if (!spot) continue;
        // Spots without a box are switched off. Since `shown` is filled only when the canvas and
        // the panel exist, the code past the `over` test may use both without checking.
        const bool over = i < shown.size();
        if (spot->ActiveSelf() != over) spot->SetActive(over);
        auto* rt = spot->GetComponent<engine::RectTransform>();
        if (!over || !rt) continue;
        // Pixels from the screen's centre become canvas units, and the panel's own offset is taken
        // off. At a scale factor of 1, a box 300 pixels right of centre with the panel at x = 100
        // gives 200.
        rt->anchoredPosition = (shown[i].first - screen * 0.5f) / c->ScaleFactor() -
                               engine::Vec2(p->LocalPosition().x, p->LocalPosition().y);
        rt->sizeDelta = engine::Vec2(shown[i].second);
    }
}

void LuckyStage::LateUpdate() {
    engine::Object* stage = content.Get();
    if (!stage) return;
    const bool on = OnScreen();
    if (stage->ActiveSelf() != on) stage->SetActive(on);
    const engine::Camera* camera = GetObject().GetComponentInParent<engine::Camera>();
    // Past this test the canvas and the panel are known to exist, because OnScreen needs both; the
    // code below uses them unchecked. The null camera passed here leaves no box to show, which
    // switches the spots off.
    if (!on || !camera) {
        PlaceSpots(nullptr, 1);
        return;
    }
    Relabel();
    for (const auto& cover : covers) {
        if (engine::Object* c = cover.Get(); c && c->ActiveSelf()) c->SetActive(false);
    }

    // Canvas units to metres at the boxes' distance.
    const float units = canvas->Size().y;
    // The height of the view at the boxes' distance. With a field of view of 60 degrees and 2.2 m
    // it is about 2.54 m; over 1080 units that is about 0.00235 m each, so a panel at x = 960 puts
    // the stage about 2.26 m to the side.
    const float metres = 2 * distance * std::tan(glm::radians(camera->fieldOfView) * 0.5f);
    const float perUnit = metres / units;
    stage->SetLocalPosition({panel->LocalPosition().x * perUnit, 0, distance});
    const float scale = Scale();
    if (stage->LocalScale().x != scale) stage->SetLocalScale(engine::Vec3(scale));

    const engine::Vec2 screen{static_cast<float>(engine::Screen::Width()),
                              static_cast<float>(engine::Screen::Height())};
    const float pixels = canvas->ScaleFactor();
    for (std::size_t i = 0; i < boxes.size() && i < displays.size(); ++i) {
        engine::Object* box = boxes[i].Get();
        engine::Object* display = displays[i].Get();
        if (!box || !display) continue;
        engine::Vec2 at;
        // Read after the stage has been moved and scaled, so the display follows this frame's box
        // and does not trail the sliding panel. The lift shrinks with the stage to keep its
        // proportion to the box.
        const engine::Vec3 top = box->Position() + stage->Up() * (displayLift * scale);
        if (!engine::WorldToScreenPoint(*camera, top, screen, at)) continue;
        if (auto* rt = display->GetComponent<engine::RectTransform>()) {
            rt->anchoredPosition = (at - screen * 0.5f) / pixels -
                                   engine::Vec2(panel->LocalPosition().x, panel->LocalPosition().y);
        }
    }
    PlaceSpots(camera, perUnit);
}

}  // namespace game
