/*
 * Ties a group of 3D boxes to a panel that slides on a 2D canvas. LateUpdate first switches the
 * group to match the panel's visibility, then turns the panel's sideways offset into metres and
 * moves the group. Last it projects each box back to the screen to place its display, which must
 * follow the move because it reads the boxes' new positions.
 */
#include "game/play/lucky_stage.h"

#include <cmath>

#include "engine/core/camera.h"
#include "engine/core/object.h"
#include "engine/physics/object_tap.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"

namespace game {

bool LuckyStage::OnScreen() const {
    const engine::Object* p = panel.Get();
    const engine::Canvas* c = canvas.Get();
    if (!p || !c || !p->ActiveInHierarchy()) return false;
    // Counts as on screen while the offset is less than one full canvas width to either side.
    return std::abs(p->LocalPosition().x) < c->Size().x;
}

void LuckyStage::LateUpdate() {
    engine::Object* stage = content.Get();
    if (!stage) return;
    const bool on = OnScreen();
    if (stage->ActiveSelf() != on) stage->SetActive(on);
    const engine::Camera* camera = GetObject().GetComponentInParent<engine::Camera>();
    if (!on || !camera) return;
    for (const auto& cover : covers) {
        if (engine::Object* c = cover.Get(); c && c->ActiveSelf()) c->SetActive(false);
    }

    // Canvas units to metres at the boxes' distance.
    const float units = canvas->Size().y;
    // The height of the view at that distance. At 2.2 metres and a 60 degree view it is about 2.54
    // metres, so on a canvas 1080 units high a panel 540 units aside moves the boxes 1.27 metres.
    const float metres = 2 * distance * std::tan(glm::radians(camera->fieldOfView) * 0.5f);
    const float perUnit = metres / units;
    stage->SetLocalPosition({panel->LocalPosition().x * perUnit, 0, distance});

    const engine::Vec2 screen{static_cast<float>(engine::Screen::Width()),
                              static_cast<float>(engine::Screen::Height())};
    const float scale = canvas->ScaleFactor();
    for (std::size_t i = 0; i < boxes.size() && i < displays.size(); ++i) {
        engine::Object* box = boxes[i].Get();
        engine::Object* display = displays[i].Get();
        if (!box || !display) continue;
        engine::Vec2 at;
        const engine::Vec3 top = box->Position() + stage->Up() * displayLift;
        // A box that does not project leaves its display where it was.
        if (!engine::WorldToScreenPoint(*camera, top, screen, at)) continue;
        if (auto* rt = display->GetComponent<engine::RectTransform>()) {
            // Pixels from the screen's middle become canvas units, then the panel's own offset
            // comes off. Pixel 1160 on a 1920 screen at scale 2 is 100 units; with the panel at 30
            // the display goes to 70.
            rt->anchoredPosition = (at - screen * 0.5f) / scale -
                                   engine::Vec2(panel->LocalPosition().x, panel->LocalPosition().y);
        }
    }
}

}  // namespace game
