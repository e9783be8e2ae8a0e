/*
 * Reads the free distance at both bumpers from the physics world and turns a distance into a beep,
 * a colour and a count of lit segments. Measure has Bumper cast the rays for one end at a time;
 * the other functions work from their arguments alone, and nothing is kept between calls. An empty
 * optional means no obstacle in range, and it comes out as silence and no lit segments.
 */
#include "game/vehicle/parking_sensors.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "sdk/drive/vehicle_setup.h"

namespace game::parking_sensors {
namespace {

// Rays start this far out of the bumper, so that they never begin inside the vehicle's body.
constexpr float kStandOff = 0.02f;
// On a body 2 m wide the outer rays start 0.8 m from the middle, 0.2 m inside the side.
constexpr float kCornerShare = 0.4f;  // of the width, either side of the middle

bool IsPartOf(const engine::Object* o, const engine::Object& vehicle) {
    for (; o; o = o->Parent())
        if (o == &vehicle) return true;
    return false;
}

// The tag counts on a parent too, so a collider on a child of a tagged object is an obstacle.
bool IsObstacle(const engine::Object* o) {
    for (; o; o = o->Parent())
        if (o->CompareTag("Obstacle")) return true;
    return false;
}

// The nearest obstacle along the rays from one bumper (dir +1 the front, -1 the rear).
std::optional<float> Bumper(engine::PhysicsWorld& world, const engine::Object& vehicle,
                            const sdk::drive::VehicleSetup& setup, float dir) {
    const engine::Vec3 size = setup.bodySize;
    const float y = setup.groundClearance + size.y / 3;
    const float z = dir * (size.z * 0.5f + kStandOff);
    const engine::Vec3 along = vehicle.Rotation() * engine::Vec3(0, 0, dir);
    std::optional<float> best;
    for (float side : {0.0f, -kCornerShare, kCornerShare}) {
        const engine::Vec3 from = vehicle.TransformPoint({side * size.x, y, z});
        // The ray is shorter by the stand-off it starts with, so 2.48 m of ray reaches exactly 2.5
        // m from the bumper.
        const auto hit = world.Raycast(from, along, kSensorRange - kStandOff);
        if (!hit || !hit->collider) continue;
        const engine::Object* o = &hit->collider->GetObject();
        if (IsPartOf(o, vehicle) || !IsObstacle(o)) continue;
        // Measured from the bumper again, not from the start of the ray.
        const float gap = hit->distance + kStandOff;
        if (!best || gap < *best) best = gap;
    }
    return best;
}

}  // namespace

std::optional<float> Gaps::Nearest() const {
    if (front && rear) return std::min(*front, *rear);
    // With both ends empty this returns rear, which is empty as well.
    return front ? front : rear;
}

Gaps Measure(const engine::Object& vehicle, const sdk::drive::VehicleSetup& setup) {
    engine::PhysicsWorld* world = engine::PhysicsWorld::Find();
    if (!world) return {};
    return {Bumper(*world, vehicle, setup, 1), Bumper(*world, vehicle, setup, -1)};
}

Beep BeepFor(std::optional<float> gap) {
    if (!gap || !std::isfinite(*gap) || *gap >= kSensorRange) return {};
    if (*gap < kContinuousBelow) return {Beep::Mode::Continuous, 0};
    // A gap of 1.4 m is halfway from 0.3 to 2.5, so the interval is 0.1 + 0.5 * 0.7 = 0.45 s.
    const float share = (*gap - kContinuousBelow) / (kSensorRange - kContinuousBelow);
    return {Beep::Mode::Pulsed, kShortestInterval + share * (kLongestInterval - kShortestInterval)};
}

engine::Color ColourFor(float gap) {
    const engine::Color red{0.92f, 0.2f, 0.18f, 1}, orange{1, 0.55f, 0.1f, 1},
        yellow{1, 0.86f, 0.15f, 1}, green{0.3f, 0.82f, 0.3f, 1};
    if (!(gap >= kContinuousBelow)) return red;  // NaN too
    if (gap < 0.8f) return orange;
    if (gap < 1.5f) return yellow;
    return green;
}

int LitSegments(std::optional<float> gap, int segments) {
    if (segments <= 0 || !gap || !std::isfinite(*gap) || *gap >= kSensorRange) return 0;
    // A negative gap counts as touching. At 1.25 m closeness is 0.5, and of 5 segments ceil(2.5) =
    // 3 light up; the lower limit of 1 keeps one lit at the very edge of the range.
    const float closeness = 1 - std::max(*gap, 0.0f) / kSensorRange;
    return std::clamp(static_cast<int>(std::ceil(closeness * static_cast<float>(segments))), 1,
                      segments);
}

const char* Name(Beep::Mode mode) {
    switch (mode) {
        case Beep::Mode::Pulsed:
            return "pulsed";
        case Beep::Mode::Continuous:
            return "continuous";
        default:
            return "silent";
    }
}

}  // namespace game::parking_sensors
