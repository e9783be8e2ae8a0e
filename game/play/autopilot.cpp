#include "game/play/autopilot.h"

#include <algorithm>
#include <cmath>

#include "content/level_data.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/ui/slider.h"
#include "game/ride/speed_control.h"
#include "sdk/drive/vehicle_controller.h"
#include "sdk/track/cart.h"

namespace game {
namespace {

engine::Vec3 Flat(engine::Vec3 v) {
    return {v.x, 0, v.z};
}

constexpr double kRideTimeout = 90;  // seconds a ride may take before the stop gives up
// m/s: slower than this the pedal that sets off is held down (the vehicle changes direction
// only from a standstill with the pedal held).
constexpr float kSettingOff = 0.3f;

}  // namespace

void Autopilot::FollowSolution(const LevelData& level) {
    path.clear();
    for (const auto& w : level.solution)
        path.push_back({w.position, w.speed});
    cruiseSpeed = level.solutionSpeed;
    ground = level.terrain ? level.terrain->heights : nullptr;
    rideStops.clear();
    for (const auto& r : level.rideSteps)
        rideStops.push_back({static_cast<std::size_t>(r.at), r.slider, r.value});
}

bool Autopilot::Backwards(std::size_t i) const {
    return i < path.size() && path[i].speed < 0;
}

bool Autopilot::RideStopAt(std::size_t i) const {
    return std::any_of(rideStops.begin(), rideStops.end(),
                       [i](const RideStop& r) { return r.at == i; });
}

void Autopilot::StartLeg(std::size_t from, engine::Vec3 standing) {
    std::size_t end = path.size() - 1;
    for (const RideStop& r : rideStops) {
        if (r.at > from && r.at < end) {
            end = r.at;
            break;
        }
    }
    // A leg also ends where the path turns from forwards to backwards or back: the vehicle
    // stops there and sets off the other way.
    reversing_ = Backwards(from + 1);
    for (std::size_t i = from + 1; i < end; ++i) {
        if (Backwards(i + 1) != reversing_) {
            end = i;
            break;
        }
    }
    leg_.clear();
    leg_.push_back({standing, path[from].speed});
    for (std::size_t i = from + 1; i <= end; ++i)
        leg_.push_back(path[i]);
    legEnd_ = end;
    arc_.assign(leg_.size(), 0);
    for (std::size_t i = 1; i < leg_.size(); ++i) {
        arc_[i] = arc_[i - 1] + glm::length(Flat(leg_[i].position - leg_[i - 1].position));
    }
    progress_ = 0;
    riding_ = false;
}

bool Autopilot::RideOver() {
    SpeedControl* control = SpeedControl::instance.Get();
    sdk::track::Cart* cart = control ? control->cart.Get() : nullptr;
    if (!riding_) {
        riding_ = true;
        cartMoved_ = false;
        rideSince_ = engine::Time::GameTime();
        for (const RideStop& r : rideStops) {
            if (r.at != legEnd_) continue;
            if (rideHand) {
                rideHand(r.slider, r.value);
            } else if (engine::Slider* s = FindRideSlider(r.slider)) {
                s->SetValue(r.value);
            }
        }
        return false;
    }
    if (!cart || engine::Time::GameTime() - rideSince_ > kRideTimeout) return true;
    if (cart->Speed() > 0.1f) cartMoved_ = true;
    return cartMoved_ && cart->Speed() == 0;
}

engine::Vec3 Autopilot::PointAt(float s) const {
    if (leg_.empty()) return engine::Vec3(0);
    if (s <= 0) return Flat(leg_.front().position);
    for (std::size_t i = 1; i < leg_.size(); ++i) {
        if (s <= arc_[i]) {
            const float len = arc_[i] - arc_[i - 1];
            const float t = len > 0 ? (s - arc_[i - 1]) / len : 1;
            return glm::mix(Flat(leg_[i - 1].position), Flat(leg_[i].position), t);
        }
    }
    // Beyond the end: straight on along the last segment, so the pursuit point stays ahead.
    const engine::Vec3 a = Flat(leg_[leg_.size() - 2].position);
    const engine::Vec3 b = Flat(leg_.back().position);
    const float len = glm::length(b - a);
    return len > 0 ? b + (b - a) / len * (s - arc_.back()) : b;
}

float Autopilot::Project(const engine::Vec3& p) {
    // Segments from the one holding the last progress on, a few ahead: a leg_ that comes back
    // near itself does not make the projection jump.
    std::size_t first = 1;
    while (first + 1 < leg_.size() && arc_[first] < progress_)
        ++first;
    float best = progress_;
    float bestDist = 1e30f;
    for (std::size_t i = first; i < leg_.size() && i < first + 3; ++i) {
        const engine::Vec3 a = Flat(leg_[i - 1].position);
        const engine::Vec3 b = Flat(leg_[i].position);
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
    const engine::Vec3 a = Flat(leg_[leg_.size() - 2].position);
    const engine::Vec3 b = Flat(leg_.back().position);
    const float beyond = glm::dot(p - b, glm::normalize(b - a));
    if (best >= arc_.back() - 1e-3f && beyond > 0) best = arc_.back() + beyond;
    return std::max(best, progress_);
}

// Backwards the pedals swap: brake drives the vehicle backwards (once a standstill has engaged
// reverse) and gas brakes it. Setting off, the pedal is held down as a player holds it to change
// direction: one let up for a moment (a key, a button tapped on and off) would not engage it.
sdk::drive::DriveControls Autopilot::Reverse(float wanted, float back, SlopeHold hold) {
    const float error = wanted - back;
    sdk::drive::DriveControls pedals;
    if (back < -0.2f || (back < kSettingOff && error > 0)) {
        pedals.brake = 1;  // rolling forwards or standing: brake to a stop, which engages reverse
    } else if (error > 0) {
        pedals.brake = std::clamp(0.35f * error + 0.15f + hold.drive, 0.0f, 1.0f);
    } else if (error < -0.3f && back > 0.5f) {
        pedals.gas = std::clamp(-0.4f * error + hold.brake, 0.0f, 1.0f);
    }
    return pedals;
}

sdk::drive::DriveControls Autopilot::Forward(float wanted, float speed, SlopeHold hold) {
    const float error = wanted - speed;
    sdk::drive::DriveControls pedals;
    if (speed < -0.2f || (speed < kSettingOff && error > 0)) {
        pedals.gas = 1;  // rolling backwards or standing: gas brakes a reversing vehicle, then
                         // drives forward
    } else if (error > 0) {
        pedals.gas = std::clamp(0.35f * error + 0.15f + hold.drive, 0.0f, 1.0f);
    } else if (error < -0.3f && speed > 0.5f) {
        pedals.brake = std::clamp(-0.4f * error + hold.brake, 0.0f, 1.0f);
    }
    return pedals;
}

Autopilot::SlopeHold Autopilot::HoldOnSlope(const sdk::drive::VehicleController& c) const {
    const engine::Object& car = GetObject();
    engine::Vec3 way = Flat(car.Forward());
    if (!ground || glm::length(way) < 1e-4f) return {};
    way = glm::normalize(way) * (reversing_ ? -1.0f : 1.0f);
    const engine::Vec3 at = car.Position();
    // The rise over two metres about the vehicle, and the pull of its weight down that slope.
    const float rise =
        ground->HeightAt(at.x + way.x, at.z + way.z) - ground->HeightAt(at.x - way.x, at.z - way.z);
    const sdk::drive::VehicleSetup& setup = c.Setup();
    const float pull = setup.mass * 9.81f * rise / std::sqrt(4 + rise * rise);
    return {std::max(pull, 0.0f) / std::max(setup.engineForce, 1.0f),
            std::max(-pull, 0.0f) / std::max(setup.brakeForce, 1.0f)};
}

void Autopilot::OnDisable() {
    if (hands) {
        hands(0, 0, 0);
        return;
    }
    if (auto* c = GetComponent<sdk::drive::VehicleController>())
        c->driverInput.Clear(sdk::drive::InputSource::Autopilot);
}

// What the pilot decides goes to its slot of the vehicle's driver input, or, with hands, to
// them; then the vehicle drives with what the other sources give it.
void Autopilot::LateUpdate() {
    auto* c = GetComponent<sdk::drive::VehicleController>();
    if (!c || path.size() < 2) return;
    const sdk::drive::DriveControls decided = Decide(*c);
    if (hands) {
        hands(decided.gas, decided.brake, decided.steer);
    } else {
        c->driverInput.Set(sdk::drive::InputSource::Autopilot, decided);
    }
}

sdk::drive::DriveControls Autopilot::Decide(const sdk::drive::VehicleController& c) {
    const engine::Object& car = GetObject();
    if (!started_) {
        started_ = true;
        done_ = false;
        StartLeg(0, path.front().position);
    }
    if (riding_) {
        if (RideOver()) StartLeg(legEnd_, Flat(car.Position()));
        return {};  // released
    }
    const engine::Vec3 pos = Flat(car.Position());
    const float speed = c.ForwardSpeed() / 3.6f;  // m/s, negative backwards
    progress_ = Project(pos);
    remaining_ = arc_.back() - progress_;
    if (done_ || (remaining_ <= arriveDistance && std::abs(speed) < 0.4f)) {
        AtLegEnd(pos);
        return {};
    }
    const Pursuit pursuit = Pursue(c, pos, speed);
    const float wanted = WantedSpeed(pursuit.curvature);
    const SlopeHold hold = HoldOnSlope(c);
    sdk::drive::DriveControls decided =
        reversing_ ? Reverse(wanted, -speed, hold) : Forward(wanted, speed, hold);
    decided.steer = pursuit.steer;
    return decided;
}

// Standing at the end of a leg: on the other way at a turn of direction, the ride's slider set
// at a ride stop, or done at the end of the path.
void Autopilot::AtLegEnd(engine::Vec3 standing) {
    if (legEnd_ + 1 < path.size() && !RideStopAt(legEnd_)) {
        StartLeg(legEnd_, standing);
    } else if (legEnd_ + 1 < path.size()) {
        RideOver();
    } else {
        done_ = true;
    }
}

// Pure pursuit on a point ahead, further ahead at speed.
Autopilot::Pursuit Autopilot::Pursue(const sdk::drive::VehicleController& c, engine::Vec3 pos,
                                     float speed) const {
    const sdk::drive::VehicleSetup& setup = c.Setup();
    const engine::Object& car = GetObject();
    float look = std::clamp(2.5f + 0.7f * std::abs(speed), 4.0f, 14.0f);
    engine::Vec3 forward = Flat(car.Forward());
    engine::Vec3 right = Flat(car.Right());
    if (glm::length(forward) < 1e-4f) forward = {0, 0, 1};
    forward = glm::normalize(forward);
    right = glm::length(right) > 1e-4f ? glm::normalize(right) : engine::Vec3(1, 0, 0);
    // Backwards the rear axle leads: the pursuit runs from it, a wheelbase further on, so that
    // a long vehicle does not swing its tail about.
    engine::Vec3 from = pos;
    if (reversing_) {
        from = pos - forward * (0.5f * setup.wheelbase);
        look = std::max(look, setup.wheelbase) + 0.5f * setup.wheelbase;
    }
    const engine::Vec3 to = PointAt(progress_ + look) - from;
    const float dist = std::max(glm::length(to), 0.1f);
    const float sinAlpha = glm::dot(to, right) / dist;
    Pursuit p;
    p.curvature = 2 * sinAlpha / dist;
    const float wanted = glm::degrees(std::atan(p.curvature * setup.wheelbase));
    const float share = std::clamp(std::abs(speed) / (setup.topSpeedKmh / 3.6f), 0.0f, 1.0f);
    const float lock = setup.maxSteerAngle * (1 + (setup.highSpeedSteerFactor - 1) * share);
    p.steer = std::clamp(wanted / std::max(lock, 1.0f), -1.0f, 1.0f);
    return p;
}

// The waypoint's speed or the cruise speed, less in bends, less near the end.
float Autopilot::WantedSpeed(float curvature) const {
    std::size_t seg = 1;
    while (seg + 1 < leg_.size() && arc_[seg] < progress_)
        ++seg;
    const auto legSpeed = [&](std::size_t i) {
        return leg_[i].speed != 0 ? std::abs(leg_[i].speed) : cruiseSpeed;
    };
    float wanted = legSpeed(seg);
    const float bend = std::abs(curvature);
    if (bend > 1e-4f) wanted = std::min(wanted, std::sqrt(lateralAccel / bend));
    // Coming slower points: brake in time for each one ahead within reach.
    for (std::size_t i = seg; i < leg_.size(); ++i) {
        const float ahead = arc_[i] - progress_;
        if (ahead > 60) break;
        const bool last = i + 1 == leg_.size();
        const float vi = last ? 0.0f : legSpeed(i);
        // The stop is planned a little short of the end: the last metre is rolled.
        const float reach = std::max(ahead - (last ? 0.3f : 0.0f), 0.0f);
        wanted = std::min(wanted, std::sqrt(vi * vi + 2 * brakeDecel * reach));
    }
    if (remaining_ > 1.0f) wanted = std::max(wanted, 1.0f);
    if (remaining_ < 0.3f) wanted = 0;
    return wanted;
}

}  // namespace game
