/*
 * Keeps the small map's marks in step with the vehicle. Late in each frame it decides whether the
 * panel shows and lays the map out again when the level on screen has changed. World positions
 * then become shares of the picture through the plan frame, and the vehicle, bay and way marks are
 * put there. The layout has to come first, because it fills the frame and the route that the marks
 * are computed from.
 */
#include "game/play/course_map.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "content/art/level_pictures.h"
#include "content/level_data.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "game/play/game_manager.h"
#include "game/play/parking_aids.h"
#include "game/progress/game_settings.h"

namespace game {
namespace {

// Degrees anticlockwise from up of a direction in the picture.
float Degrees(engine::Vec2 d) {
    // Up (0, 1) gives 0, left (-1, 0) gives 90 and right (1, 0) gives -90, the sense in which a
    // mark's z rotation turns.
    return glm::degrees(std::atan2(-d.x, d.y));
}

void Show(const engine::Ref<engine::Object>& o, bool on) {
    if (engine::Object* obj = o.Get(); obj && obj->ActiveSelf() != on) obj->SetActive(on);
}

}  // namespace

engine::Vec3 CourseMap::AheadOnRoute(const std::vector<engine::Vec3>& route, engine::Vec3 from,
                                     float ahead) {
    if (route.empty()) return from;
    if (route.size() == 1) return route.front();
    // The nearest point of the route, seen from above.
    std::size_t segment = 0;
    float along = 0, best = std::numeric_limits<float>::infinity();
    const engine::Vec2 p{from.x, from.z};
    for (std::size_t i = 1; i < route.size(); ++i) {
        const engine::Vec2 a{route[i - 1].x, route[i - 1].z}, b{route[i].x, route[i].z};
        const engine::Vec2 ab = b - a;
        // Clamped so that the nearest point stays on the segment. The floor under the divisor
        // covers two waypoints at the same spot, where t comes out as 0 instead of a division by
        // zero.
        const float t =
            std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-9f), 0.0f, 1.0f);
        const float d = glm::length(p - (a + ab * t));
        if (d < best) {
            best = d;
            segment = i;
            along = t;
        }
    }
    // Then on along it.
    float left = std::max(ahead, 0.0f);
    engine::Vec3 at = glm::mix(route[segment - 1], route[segment], along);
    for (std::size_t i = segment; i < route.size(); ++i) {
        const float length = glm::length(route[i] - at);
        // With 30 to go, 10 left on this segment and 40 on the next, the first pass leaves 20 and
        // the second returns the next segment's midpoint. The test for a positive length keeps an
        // empty segment from dividing zero by zero.
        if (length >= left && length > 0) return at + (route[i] - at) * (left / length);
        left -= length;
        at = route[i];
    }
    return route.back();
}

bool CourseMap::SetUp() {
    const GameManager* gm = GameManager::instance.Get();
    if (!gm || gm->shownLevel <= 0) return false;
    // Frame, route and picture are rebuilt when the level changes, not every frame. The number is
    // stored last, so a level without data is tried again next frame.
    if (level == gm->shownLevel) return true;
    const LevelData* data = LevelLibrary::Get().Level(gm->shownLevel);
    if (!data) return false;
    frame_ = PlanFrame::Of(*data, 1);
    route_.clear();
    for (const WaypointData& w : data->solution)
        route_.push_back(w.position);
    ShowLevelOnMap(*data);
    level = gm->shownLevel;
    return true;
}

void CourseMap::Place(engine::Object& mark, engine::Vec2 share, float degrees) {
    const engine::Object* pic = picture.Get();
    if (!pic) return;
    const engine::Vec2 size = pic->GetComponent<engine::RectTransform>()->sizeDelta;
    mark.GetComponent<engine::RectTransform>()->anchoredPosition = (share - 0.5f) * size;
    mark.SetLocalEulerAngles({0, 0, degrees});
}

void CourseMap::LateUpdate() {
    const GameManager* gm = GameManager::instance.Get();
    engine::Object* car = gm ? gm->player.Get() : nullptr;
    const bool hudUp = !shownWith || shownWith->ActiveInHierarchy();
    // The vehicle is tested first, so a true result also means that gm and car can be used below.
    shown = car && hudUp && GameSettings::Map() && SetUp();
    Show(panel, shown);
    if (!shown) return;

    // The vehicle: kept on the map when it strays beyond the part the map shows.
    const engine::Vec3 at = car->Position();
    vehicleAt = glm::clamp(frame_.Share(at), engine::Vec2(0.04f), engine::Vec2(0.96f));
    vehicleHeading = Degrees(frame_.Direction(car->Rotation() * engine::Vec3(0, 0, 1)));
    if (engine::Object* m = vehicleMark.Get()) Place(*m, vehicleAt, vehicleHeading);

    const std::optional<BayPlace> bay = BayOf(*gm);
    Show(bayMark, bay.has_value());
    if (bay) {
        bayAt = frame_.Share(bay->centre);
        if (engine::Object* m = bayMark.Get()) Place(*m, bayAt, 0);
    }

    // The way on: towards a point further along the route, until the bay is near.
    const bool nearBay =
        bay && glm::length(engine::Vec2(at.x - bay->centre.x, at.z - bay->centre.z)) < kNearBay;
    const engine::Vec3 ahead = AheadOnRoute(route_, at, kWayAhead);
    const engine::Vec3 toward = ahead - at;
    // Within a metre on the ground the direction says too little to point along, as at the route's
    // end.
    wayShown = !nearBay && toward.x * toward.x + toward.z * toward.z > 1;
    Show(wayMark, wayShown);
    engine::Object* way = wayMark.Get();
    const engine::Object* pic = picture.Get();
    if (!wayShown || !way || !pic) return;
    const engine::Vec2 d = frame_.Direction(toward);
    const engine::Vec2 size = pic->GetComponent<engine::RectTransform>()->sizeDelta;
    // The gap is divided by the picture's size to become a share: 34 units on a picture 340 wide
    // are 0.1. Place multiplies by the size again.
    Place(*way, vehicleAt + d * wayGap / size, Degrees(d));
}

}  // namespace game
