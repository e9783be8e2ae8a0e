#include "game/play/autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "sdk/drive/vehicle_controller.h"

namespace game {
namespace {

engine::Vec3 Flat(engine::Vec3 v) {
    return {v.x, 0, v.z};
}

}  // namespace

engine::Vec3 Autopilot::PointAt(float s) const {
    if (path.empty()) return engine::Vec3(0);
    if (s <= 0) return Flat(path.front().position);
    for (std::size_t i = 1; i < path.size(); ++i) {
        if (s <= arc_[i]) {
            const float len = arc_[i] - arc_[i - 1];
            const float t = len > 0 ? (s - arc_[i - 1]) / len : 1;
            return glm::mix(Flat(path[i - 1].position), Flat(path[i].position), t);
        }
    }
    // Beyond the end: straight on along the last segment, so the pursuit point stays ahead.
    const engine::Vec3 a = Flat(path[path.size() - 2].position);
    const engine::Vec3 b = Flat(path.back().position);
    const float len = glm::length(b - a);
    return len > 0 ? b + (b - a) / len * (s - arc_.back()) : b;
}

float Autopilot::Project(const engine::Vec3& p) {
    // Segments from the one holding the last progress on, a few ahead: a path that comes back
    // near itself does not make the projection jump.
    std::size_t first = 1;
    while (first + 1 < path.size() && arc_[first] < progress_)
        ++first;
    float best = progress_;
    float bestDist = 1e30f;
    for (std::size_t i = first; i < path.size() && i < first + 3; ++i) {
        const engine::Vec3 a = Flat(path[i - 1].position);
        const engine::Vec3 b = Flat(path[i].position);
        const engine::Vec3 ab = b - a;
        const float len2 = glm::dot(ab, ab);
        const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0;
        const float d = glm::length(p - (a + ab * t));
        if (d < bestDist) {
            bestDist = d;
            best = arc_[i - 1] + t * std::sqrt(len2);
        }
    }
    // Past the last point the progress keeps growing with the distance beyond it.
    const engine::Vec3 a = Flat(path[path.size() - 2].position);
    const engine::Vec3 b = Flat(path.back().position);
    const float beyond = glm::dot(p - b, glm::normalize(b - a));
    if (best >= arc_.back() - 1e-3f && beyond > 0) best = arc_.back() + beyond;
    return std::max(best, progress_);
}

void Autopilot::Release(sdk::drive::VehicleController& c) const {
    c.gasInput = 0;
    c.brakeInput = 0;
    c.steerInput = 0;
    c.handbrakeInput = 0;
    c.boostInput = 1;
}

void Autopilot::OnDisable() {
    if (auto* c = GetComponent<sdk::drive::VehicleController>()) Release(*c);
}

void Autopilot::LateUpdate() {
    auto* c = GetComponent<sdk::drive::VehicleController>();
    if (!c || path.size() < 2) return;
    if (arc_.size() != path.size()) {
        arc_.assign(path.size(), 0);
        for (std::size_t i = 1; i < path.size(); ++i) {
            arc_[i] = arc_[i - 1] + glm::length(Flat(path[i].position - path[i - 1].position));
        }
        progress_ = 0;
        done_ = false;
    }
    engine::Object& car = GetObject();
    const engine::Vec3 pos = Flat(car.Position());
    const float speed = c->ForwardSpeed() / 3.6f;  // m/s, negative backwards
    progress_ = Project(pos);
    const float total = arc_.back();
    remaining_ = total - progress_;

    if (done_ || (remaining_ <= arriveDistance && std::abs(speed) < 0.4f)) {
        done_ = true;
        Release(*c);
        return;
    }

    // Steering: pure pursuit on a point ahead, further ahead at speed.
    const sdk::drive::VehicleSetup& setup = c->Setup();
    const float look = std::clamp(2.5f + 0.7f * std::abs(speed), 4.0f, 14.0f);
    const engine::Vec3 target = PointAt(progress_ + look);
    engine::Vec3 forward = Flat(car.Forward());
    engine::Vec3 right = Flat(car.Right());
    if (glm::length(forward) < 1e-4f) forward = {0, 0, 1};
    forward = glm::normalize(forward);
    right = glm::length(right) > 1e-4f ? glm::normalize(right) : engine::Vec3(1, 0, 0);
    const engine::Vec3 to = target - pos;
    const float dist = std::max(glm::length(to), 0.1f);
    const float sinAlpha = glm::dot(to, right) / dist;
    const float curvature = 2 * sinAlpha / dist;
    const float wanted = glm::degrees(std::atan(curvature * setup.wheelbase));
    const float share = std::clamp(std::abs(speed) / (setup.topSpeedKmh / 3.6f), 0.0f, 1.0f);
    const float lock = setup.maxSteerAngle * (1 + (setup.highSpeedSteerFactor - 1) * share);
    c->steerInput = std::clamp(wanted / std::max(lock, 1.0f), -1.0f, 1.0f);

    // Speed: the waypoint's speed or the cruise speed, less in bends, less near the end.
    std::size_t seg = 1;
    while (seg + 1 < path.size() && arc_[seg] < progress_)
        ++seg;
    float vWanted = path[seg].speed > 0 ? path[seg].speed : cruiseSpeed;
    const float bend = std::abs(curvature);
    if (bend > 1e-4f) vWanted = std::min(vWanted, std::sqrt(lateralAccel / bend));
    // Coming slower points: brake in time for each one ahead within reach.
    for (std::size_t i = seg; i < path.size(); ++i) {
        const float ahead = arc_[i] - progress_;
        if (ahead > 60) break;
        const bool last = i + 1 == path.size();
        const float vi = last ? 0.0f : (path[i].speed > 0 ? path[i].speed : cruiseSpeed);
        // The stop is planned a little short of the end: the last metre is rolled.
        const float reach = std::max(ahead - (last ? 0.3f : 0.0f), 0.0f);
        vWanted = std::min(vWanted, std::sqrt(vi * vi + 2 * brakeDecel * reach));
    }
    if (remaining_ > 1.0f) vWanted = std::max(vWanted, 1.0f);
    if (remaining_ < 0.3f) vWanted = 0;

    const float error = vWanted - speed;
    if (speed < -0.2f) {
        // Rolling backwards: gas brakes a reversing vehicle and then drives forward.
        c->gasInput = 1;
        c->brakeInput = 0;
    } else if (error > 0) {
        c->gasInput = std::clamp(0.35f * error + 0.15f, 0.0f, 1.0f);
        c->brakeInput = 0;
    } else if (error < -0.3f && speed > 0.5f) {
        c->gasInput = 0;
        c->brakeInput = std::clamp(-0.4f * error, 0.0f, 1.0f);
    } else {
        c->gasInput = 0;
        c->brakeInput = 0;
    }
    c->handbrakeInput = 0;
    c->boostInput = 1;
}

}  // namespace game
