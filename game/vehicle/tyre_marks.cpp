// Tyre marks: how each material keeps them, the ring that holds a level's marks and the cutting
// of a wheel's path into strips.
#include "game/vehicle/tyre_marks.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace game {
namespace {

using engine::Color;
using engine::Vec3;

// By material: the mark of a rolling tyre, and what a sliding one adds.
struct MarkRule {
    float rolling = 0;
    float sliding = 0;
};

constexpr std::array<MarkRule, kGroundMaterials> kMarkRules = {{
    {0.6f, 0.25f},   // dirt
    {0.0f, 0.0f},    // gravel: the stones fall back
    {0.16f, 0.2f},   // grass: pressed blades, faint
    {0.55f, 0.25f},  // sand
    {0.6f, 0.25f},   // snow
    {0.65f, 0.25f},  // mud
    {0.0f, 0.6f},    // tarmac: rubber from a skid alone
}};

// Below this much slide tarmac and gravel keep nothing: a tyre that grips leaves no rubber.
constexpr float kSkidFrom = 0.25f;

Color Scaled(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, 1};
}

}  // namespace

float MarkStrength(GroundMaterial m, float slip) {
    if (!LookOf(m).marks) return 0;
    const MarkRule& rule = kMarkRules[static_cast<std::size_t>(m)];
    slip = std::isfinite(slip) ? std::clamp(slip, 0.0f, 1.0f) : 0.0f;
    float skid = slip;
    if (rule.rolling <= 0) skid = std::max(0.0f, (slip - kSkidFrom) / (1 - kSkidFrom));
    return std::min(0.9f, rule.rolling + rule.sliding * skid);
}

Color MarkColour(GroundMaterial m) {
    const Color ground = LookOf(m).color;
    switch (m) {
        case GroundMaterial::Grass:
            return {0.3f, 0.36f, 0.18f, 1};  // blades pressed into the soil
        case GroundMaterial::Snow:
            return {0.66f, 0.73f, 0.82f, 1};  // packed snow in its own blue shade
        case GroundMaterial::Tarmac:
            return {0.07f, 0.07f, 0.08f, 1};  // rubber
        case GroundMaterial::Mud:
            return Scaled(ground, 0.55f);
        case GroundMaterial::Gravel:
            return Scaled(ground, 0.7f);
        default:
            return Scaled(ground, 0.55f);
    }
}

engine::InstancedMeshes::Copy MarkCopy(const TyreMark& mark) {
    engine::InstancedMeshes::Copy copy;
    Vec3 n = mark.normal;
    n = glm::length(n) > 1e-4f ? glm::normalize(n) : Vec3(0, 1, 0);
    const Vec3 along = mark.to - mark.from;
    Vec3 z = along - n * glm::dot(along, n);
    const float length = glm::length(z);
    z = length > 1e-5f ? z / length : glm::normalize(glm::cross(Vec3(1, 0, 0), n));
    const Vec3 x = glm::cross(n, z);
    copy.position = (mark.from + mark.to) * 0.5f + n * WheelTrail::kLift;
    copy.rotation = glm::quat_cast(glm::mat3(x, n, z));
    copy.scale = Vec3(mark.width, 1, length);
    copy.color = mark.colour;
    return copy;
}

float MarkFade(float age) {
    return std::clamp(1 - (age - kMarkWhole) / (kMarkLife - kMarkWhole), 0.0f, 1.0f);
}

// ---- the ring ----

TyreMarkRing::TyreMarkRing(std::size_t capacity) : capacity_(std::max<std::size_t>(capacity, 1)) {}

void TyreMarkRing::Add(const TyreMark& mark) {
    TyreMark placed = mark;
    placed.place = MarkCopy(mark);
    if (slots_.size() < capacity_) {
        slots_.push_back(placed);
        ++count_;
        return;
    }
    const std::size_t at = (oldest_ + count_) % capacity_;
    slots_[at] = placed;
    if (count_ < capacity_) {
        ++count_;
    } else {
        oldest_ = (oldest_ + 1) % capacity_;
    }
}

void TyreMarkRing::Clear() {
    slots_.clear();
    oldest_ = count_ = 0;
}

void TyreMarkRing::ForgetBefore(double before) {
    while (count_ > 0 && slots_[oldest_].born < before) {
        oldest_ = (oldest_ + 1) % slots_.size();
        --count_;
    }
    if (count_ == 0) Clear();
}

const TyreMark& TyreMarkRing::operator[](std::size_t i) const {
    return slots_[(oldest_ + i) % slots_.size()];
}

// ---- a wheel's trail ----

std::optional<TyreMark> WheelTrail::Step(bool grounded, Vec3 point, Vec3 normal, Color mark,
                                         float width, double now) {
    const bool finite = std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
    if (!grounded || mark.a <= 0 || !finite) {
        open_ = false;
        return std::nullopt;
    }
    const auto begin = [&] {
        open_ = true;
        start_ = last_ = point;
        normal_ = normal;
        lastDirection_.reset();
        strongest_ = mark;
    };
    const bool sameGround = std::abs(mark.r - strongest_.r) + std::abs(mark.g - strongest_.g) +
                                std::abs(mark.b - strongest_.b) <
                            0.03f;
    if (!open_ || glm::length(point - last_) > kJump) {
        begin();
        return std::nullopt;
    }
    last_ = point;
    const Vec3 d = point - start_;
    const float length = glm::length(d);
    if (length < kMinLength && sameGround) {
        if (mark.a > strongest_.a) strongest_ = mark;
        return std::nullopt;
    }
    if (!sameGround && length < 0.05f) {
        begin();
        return std::nullopt;
    }
    const Vec3 direction = length > 1e-5f ? d / length : Vec3(0, 0, 1);
    // A strip's first piece bends from where it set out: a chord turns half as far from its
    // first stretch as from the chord before it.
    const bool first = !lastDirection_ || firstPiece_;
    if (!lastDirection_) lastDirection_ = direction;
    firstPiece_ = first;
    const bool bent =
        glm::dot(direction, *lastDirection_) < std::cos(glm::radians(first ? kBend / 2 : kBend));
    if (sameGround && !bent && length < kMaxLength) {
        if (mark.a > strongest_.a) strongest_ = mark;
        return std::nullopt;
    }
    TyreMark out{start_, point, normal_ + normal, width, strongest_, now};
    start_ = point;
    normal_ = normal;
    lastDirection_ = direction;
    firstPiece_ = false;
    strongest_ = mark;
    if (!sameGround) lastDirection_.reset();  // a new strip of another ground
    return out;
}

}  // namespace game
