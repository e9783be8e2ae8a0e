#include "game/play/bay_arrow.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "engine/core/camera.h"
#include "engine/core/object.h"
#include "engine/physics/object_tap.h"
#include "engine/ui/layout.h"
#include "engine/ui/screen.h"
#include "game/play/game_manager.h"

namespace game {

bool BayArrow::Place(engine::Vec2 bay, bool inFront, engine::Vec2 screen, float inset,
                     engine::Vec2& at, float& angle) {
    const bool onScreen =
        inFront && bay.x >= 0 && bay.y >= 0 && bay.x <= screen.x && bay.y <= screen.y;
    if (onScreen) return false;
    const engine::Vec2 centre = screen * 0.5f;
    // Only the direction of d counts from here on, so pixels in front and world units behind can
    // share the same path.
    engine::Vec2 d = inFront ? bay - centre : bay;  // behind: bay is the way round to it
    // Without a direction both ratios below would be 1e9 and the arrow would stay at the centre;
    // this sends it to the bottom edge, pointing down.
    if (std::abs(d.x) < 1e-3f && std::abs(d.y) < 1e-3f) d = {0, -1};  // straight behind
    // Out from the centre along d to the inset rectangle's edge.
    const engine::Vec2 half{std::max(centre.x - inset, 1.0f), std::max(centre.y - inset, 1.0f)};
    // The smaller ratio is the side the ray meets first. On a 1920 x 1080 screen with inset 110,
    // half is (850, 430); a bay at (2500, 540) gives d = (1540, 0) and t = 850 / 1540, so the
    // arrow lands at (1810, 540) with angle -90, pointing right.
    const float t = std::min(std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e9f,
                             std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e9f);
    at = centre + d * t;
    angle = std::atan2(d.y, d.x) * 180.0f / 3.14159265f - 90.0f;
    return true;
}

engine::Vec2 BayArrow::KeepClear(engine::Vec2 at, float half, engine::Vec2 screen, float inset,
                                 const std::vector<engine::Rect>& clear) {
    // On the left or right edge it slides up and down, on the top or bottom edge sideways.
    const bool side = std::abs(at.x - inset) < 0.5f || std::abs(at.x - (screen.x - inset)) < 0.5f;
    const int along = side ? 1 : 0, across = side ? 0 : 1;
    // The stretches of the edge where its centre may not be.
    std::vector<std::pair<float, float>> blocked;
    for (const engine::Rect& r : clear) {
        if (r.min[across] >= at[across] + half || r.Max()[across] <= at[across] - half) continue;
        blocked.emplace_back(r.min[along] - half, r.Max()[along] + half);
    }
    const auto free = [&](float v) {
        return std::none_of(blocked.begin(), blocked.end(),
                            [v](const auto& b) { return v > b.first && v < b.second; });
    };
    if (free(at[along])) return at;
    // The nearest free place: just past the end of a stretch, within the edge.
    const float lo = inset, hi = screen[along] - inset;
    float best = at[along], bestDistance = std::numeric_limits<float>::max();
    for (const auto& [a, b] : blocked) {
        for (const float v : {a, b}) {
            if (v < lo || v > hi || !free(v)) continue;
            if (std::abs(v - at[along]) < bestDistance)
                bestDistance = std::abs(v - at[along]), best = v;
        }
    }
    at[along] = best;
    return at;
}

engine::Object* BayArrow::Bay() {
    // Once found, the spot is reused without another search by name; until then each frame tries
    // again.
    if (bay_) return bay_.Get();
    const GameManager* gm = GameManager::instance.Get();
    if (!gm || gm->shownLevel < 0 || gm->shownLevel >= static_cast<int>(gm->Levels.size()))
        return nullptr;
    engine::Object* level = gm->Levels[static_cast<std::size_t>(gm->shownLevel)].Get();
    if (engine::Object* spot = level ? level->Find("ParkingSpot") : nullptr) bay_ = spot;
    return bay_.Get();
}

void BayArrow::LateUpdate() {
    engine::Object* a = arrow.Get();
    if (!a) return;
    const engine::Camera* cam = engine::Camera::Main();
    engine::Object* bay = Bay();
    const bool hudUp = !shownWith || shownWith->ActiveInHierarchy();
    engine::Vec2 at, p;
    float angle = 0;
    bool show = false;
    if (cam && bay && hudUp) {
        const engine::Vec2 screen{static_cast<float>(engine::Screen::Width()),
                                  static_cast<float>(engine::Screen::Height())};
        bool inFront = engine::WorldToScreenPoint(*cam, bay->Position(), screen, p);
        if (!inFront) {
            // Behind the camera: the way round to it, right and up as the camera sees them.
            const engine::Object& c = cam->GetObject();
            const engine::Vec3 local =
                glm::inverse(c.Rotation()) * (bay->Position() - c.Position());
            p = {local.x, local.y};
        }
        const float ppu = engine::ui::PixelsPerUnit(*a);
        const float inset = margin * ppu;
        show = Place(p, inFront, screen, inset, at, angle);
        if (show) {
            std::vector<engine::Rect> clear;
            for (const auto& w : keepClear) {
                if (const engine::Object* o = w.Get(); o && o->ActiveInHierarchy())
                    clear.push_back(engine::ui::ScreenRect(*o));
            }
            // Half the arrow's side and a little room.
            const float half = 0.5f * engine::ui::ScreenRect(*a).size.x + 8 * ppu;
            at = KeepClear(at, half, screen, inset, clear);
        }
    }
    a->SetActive(show);
    if (!show) return;
    engine::ui::SetWidgetPosition(*a, engine::ui::ScreenToCanvas(*a, at));
    a->SetLocalEulerAngles({0, 0, angle});
}

}  // namespace game
