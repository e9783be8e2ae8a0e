/*
 * Moves a kinematic cart along linked track pieces and takes the dynamic bodies on its deck with
 * it. Trigger callbacks gather candidate riders between physics steps; each step then checks
 * whether the cart was moved from outside, advances speed and distance, writes the new rail pose,
 * and carries or throws the riders by the change of pose. The last written pose is the reference
 * for both the outside-move check and the riders' motion, so object poses set here must be
 * recorded there too. The rest builds the deck and its trigger, and spins the wheels from an
 * animator value.
 */
#include "sdk/track/cart.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody.h"

namespace sdk::track {

using engine::Quat;
using engine::Rigidbody;
using engine::Vec3;

namespace {

constexpr float kCrawl = 0.3f;             // m/s: the last metres before a buffer stop
constexpr float kFarAway = 1e6f;           // metres: no buffer ahead (a loop)
constexpr int kMaxPiecesAhead = 256;       // a longer chain is not looked along
constexpr float kPlacedBySomeone = 1e-3f;  // metres or quaternion difference

// std::clamp lets NaN through, which would then stick in the speed and distance. Infinity becomes
// 0 as well, so an infinite brake target stops the cart instead of releasing it.
float Finite(float v) {
    return std::isfinite(v) ? v : 0.0f;
}

bool Contains(const std::vector<engine::Ref<Rigidbody>>& list, const Rigidbody* rb) {
    return std::any_of(list.begin(), list.end(), [&](const auto& r) { return r.Get() == rb; });
}

}  // namespace

// The object is not moved here. The next FixedUpdate places it on the new piece and carries the
// riders across, without taking the jump for a teleport.
void Cart::SetCurrentTrack(TrackPiece* piece) {
    track_ = piece;
    distance_ = 0;
}

Rigidbody& Cart::Body() const {
    return *GetComponent<Rigidbody>();
}

TrackPose Cart::Pose() const {
    if (TrackPiece* p = track_.Get()) return p->PoseAt(distance_);
    return {GetObject().Position(), GetObject().Rotation()};
}

bool Cart::Carries(const Rigidbody& body) const {
    return Contains(riders_, &body);
}

std::vector<Cart*> Cart::FindAll(const engine::Engine& engine) {
    return engine.FindObjectsOfType<Cart>();
}

void Cart::Awake() {
    Rigidbody* rb = GetComponent<Rigidbody>();
    if (!rb) rb = &GetObject().AddComponent<Rigidbody>();
    rb->SetKinematic(true);
    rb->SetUseGravity(false);
}

// Recording the pose keeps the first step from seeing a teleport. Without a track placed_ stays
// false, and the first step that has one adopts the object's pose instead.
void Cart::Start() {
    if (!track_) return;
    const TrackPose pose = Pose();
    GetObject().SetPosition(pose.position);
    GetObject().SetRotation(pose.rotation);
    written_ = pose;
    placed_ = true;
}

void Cart::OnTriggerStay(engine::Collider& other) {
    Rigidbody* rb = other.attachedRigidbody();
    if (!rb || rb->IsKinematic() || rb == GetComponent<Rigidbody>()) return;
    // A body with several colliders can be reported more than once in a step; a second entry would
    // have it carried twice.
    if (!Contains(seen_, rb)) seen_.emplace_back(rb);
}

void Cart::FixedUpdate() {
    engine::Object& o = GetObject();
    // A thrown body is forgotten once the trigger no longer reports it, and may then ride again.
    // This has to read seen_ before it is cleared below.
    std::erase_if(thrown_, [&](const auto& r) { return !r || !Contains(seen_, r.Get()); });
    if (!track_) {
        seen_.clear();
        return;
    }
    const TrackPose now{o.Position(), glm::normalize(o.Rotation())};
    if (!placed_) {
        written_ = now;
        placed_ = true;
    }
    // q and -q are the same rotation, hence the absolute value. One minus the dot product is 1 -
    // cos(half the angle), so 1e-3 lets turns of up to about 5 degrees pass as unmoved.
    const bool moved = glm::length(now.position - written_.position) > kPlacedBySomeone ||
                       1 - std::abs(glm::dot(now.rotation, written_.rotation)) > kPlacedBySomeone;
    if (moved) {
        // Placed by other code: from rest, taking last step's riders along.
        speed_ = 0;
        Carry(written_, now, riders_);
        written_ = now;
    }

    // Riders are tested against the pose they stood on, so this is taken before Place overwrites
    // written_.
    const TrackPose from = moved ? now : written_;
    Advance(engine::Time::FixedDeltaTime());
    const TrackPose to = Pose();
    Place(to);

    // Riders: bodies whose centre stands over the deck in the rider space.
    std::vector<engine::Ref<Rigidbody>> carried;
    for (const auto& r : seen_) {
        Rigidbody* rb = r.Get();
        if (!rb || Contains(thrown_, rb)) continue;
        // The centre of mass in the deck's own frame. With the default settings a rider counts
        // within 1.7 m sideways, 3.75 m lengthways and from 0.4 to 3.9 m above the rail.
        const Vec3 local = glm::inverse(from.rotation) * (rb->WorldCenterOfMass() - from.position);
        const Vec3 half = settings.riderSpace * 0.5f;
        if (std::abs(local.x) > half.x || std::abs(local.z) > half.z) continue;
        if (local.y < settings.deckHeight - 0.5f ||
            local.y > settings.deckHeight + settings.riderSpace.y) {
            continue;
        }
        carried.push_back(r);
    }
    seen_.clear();

    TrackPiece* piece = track_.Get();
    // Sideways acceleration is v^2 / radius: at 12 m/s on a 20 m curve it is 7.2 m/s^2, above the
    // default grip of 6.5, so the riders are thrown.
    const float sideways = speed_ * speed_ * (piece ? TurnRate(piece->shape) : 0.0f);
    if (sideways > settings.grip && !carried.empty()) {
        // Throw works on riders_, so the list is filled for the call and emptied after it.
        riders_ = carried;
        Throw(to.rotation * Vec3(0, 0, speed_));
        riders_.clear();
    } else {
        Carry(from, to, carried);
        riders_ = std::move(carried);
    }

    if (computerDriven && wheelAnim && settings.wheelReferenceSpeed > 0) {
        wheelAnim->SetFloat("Speed", speed_ * 1.5f / settings.wheelReferenceSpeed);
    }
}

void Cart::Advance(float dt) {
    TrackPiece* p = track_.Get();
    if (!p || dt <= 0) return;
    const float motor = std::clamp(Finite(p->motorTargetSpeed), 0.0f, settings.topSpeed);
    const float brake = std::clamp(Finite(p->brakeTargetSpeed), 0.0f, settings.topSpeed);
    // The brake holds the cart at most at its target; the motor drives it up to the lower target.
    if (speed_ > brake) {
        speed_ = std::max(brake, speed_ - settings.braking * dt);
    } else if (speed_ < motor) {
        // With motor 10 and brake 6 the cart settles at 6. A speed above the motor target but
        // within the brake target is kept, as the motor does not slow the cart.
        speed_ = std::min(std::min(motor, brake), speed_ + settings.acceleration * dt);
    }
    // Brake in time for a buffer stop ahead, crawling the last bit.
    const float stop = std::sqrt(2 * settings.braking * RemainingToBuffer());
    // From v^2 = 2 * braking * distance: with 6 m left and 3 m/s^2 the limit is 6 m/s. Under 1.5
    // cm the limit drops below kCrawl, and a moving cart keeps up to that speed so that it reaches
    // the end.
    if (speed_ > stop) speed_ = std::max(stop, std::min(speed_, kCrawl));
    speed_ = std::clamp(speed_, 0.0f, settings.topSpeed);

    distance_ += speed_ * dt;
    // The overshoot carries over: 10.3 m on a 10 m piece becomes 0.3 m on the next. The cap ends
    // the walk on a ring of pieces without length.
    for (int i = 0; i < kMaxPiecesAhead && distance_ >= p->Length(); ++i) {
        TrackPiece* next = p->nextTrack.Get();
        if (!next) {
            distance_ = p->Length();
            speed_ = 0;
            break;
        }
        distance_ -= p->Length();
        p = next;
        track_ = next;
    }
    distance_ = std::clamp(distance_, 0.0f, p->Length());
}

float Cart::RemainingToBuffer() const {
    TrackPiece* first = track_.Get();
    if (!first) return 0;
    float left = first->Length() - distance_;
    TrackPiece* p = first->nextTrack.Get();
    for (int i = 0; p && i < kMaxPiecesAhead; ++i) {
        // Only a return to the first piece is caught here; a chain that runs into a ring further
        // on uses up the cap and counts as far away too.
        if (p == first) return kFarAway;
        left += p->Length();
        p = p->nextTrack.Get();
    }
    return p ? kFarAway : std::max(left, 0.0f);
}

// The kinematic body follows its object at the next physics step; other code placing the object
// after this wins, and is seen as a teleport.
void Cart::Place(const TrackPose& pose) {
    GetObject().SetPosition(pose.position);
    GetObject().SetRotation(pose.rotation);
    written_ = pose;
}

void Cart::Carry(const TrackPose& from, const TrackPose& to,
                 const std::vector<engine::Ref<Rigidbody>>& who) {
    // The turn from the old pose to the new one, applied about the cart's origin, so riders keep
    // their place on the deck. Their velocity is only rotated and does not include the cart's
    // speed, which is why Throw adds it.
    const Quat turn = glm::normalize(to.rotation * glm::inverse(from.rotation));
    for (const auto& r : who) {
        Rigidbody* rb = r.Get();
        if (!rb) continue;
        engine::Object& o = rb->GetObject();
        o.SetPosition(to.position + turn * (o.Position() - from.position));
        o.SetRotation(glm::normalize(turn * o.Rotation()));
        rb->SetVelocity(turn * rb->Velocity());
    }
}

void Cart::Throw(Vec3 deckVelocity) {
    const TrackPiece* piece = track_.Get();
    const float turnRate = piece ? TurnRate(piece->shape) : 0.0f;
    const float side = piece && piece->shape.kind == PieceKind::CurveLeft ? -1.0f : 1.0f;
    const Vec3 spin{0, side * turnRate * speed_, 0};  // the deck's turn, radians per second
    const Vec3 centre = GetObject().Position();
    for (const auto& r : riders_) {
        Rigidbody* rb = r.Get();
        if (!rb) continue;
        // Points off the cart's centre also move with its turn: at 0.6 rad/s a rider 2 m ahead
        // gets 1.2 m/s sideways, towards the inside of the curve.
        const Vec3 v = deckVelocity + glm::cross(spin, rb->WorldCenterOfMass() - centre);
        rb->SetVelocity(rb->Velocity() + v);
        thrown_.push_back(r);
    }
}

// Pass the cart's own settings: FixedUpdate tests riders against those, and the trigger built here
// must cover the same space.
void BuildCartBody(engine::Object& cart, const CartSettings& settings, Vec3 deckSize) {
    auto* rb = cart.GetComponent<Rigidbody>();
    if (!rb) rb = &cart.AddComponent<Rigidbody>();
    rb->SetKinematic(true);
    rb->SetUseGravity(false);
    engine::Object& deck = engine::Object::Create("Deck", &cart);
    deck.SetLocalPosition({0, settings.deckHeight - deckSize.y * 0.5f, 0});
    deck.AddComponent<engine::BoxCollider>().size = deckSize;
    engine::Object& space = engine::Object::Create("RiderSpace", &cart);
    space.SetLocalPosition({0, settings.deckHeight + settings.riderSpace.y * 0.5f, 0});
    auto& box = space.AddComponent<engine::BoxCollider>();
    box.size = settings.riderSpace;
    box.isTrigger = true;
}

// ---- WheelSpin ----

void WheelSpin::Update() {
    engine::Animator* a = animator.Get();
    if (!a) return;
    const float rate = a->GetFloat("Speed") * turnsPerSecond * 360.0f;
    // Wrapped to stay below a full turn, so the float keeps its precision on long rides. A "Speed"
    // of 1.5 at 1.2 turns per second gives 648 degrees a second.
    angle_ = std::fmod(angle_ + rate * engine::Time::DeltaTime(), 360.0f);
    for (const auto& w : wheels) {
        if (engine::Object* o = w.Get()) o->SetLocalEulerAngles({angle_, 0, 0});
    }
}

}  // namespace sdk::track
