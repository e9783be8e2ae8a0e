/*
 * Builds a four-wheeled vehicle on Bullet's raycast vehicle and reads its wheels back for drawing.
 * Enabling hooks the controller to the physics world's steps; disabling takes the vehicle apart
 * and unhooks it. EnsureParts provides the rigid body and box collider from the setup, and
 * EnsureVehicle derives springs and wheel positions from the same setup and builds on that body.
 * The Bullet vehicle holds pointers to the body and the ray caster, so it is dropped and rebuilt
 * whenever the setup or the underlying body changes.
 */
#include "sdk/drive/vehicle_controller.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <utility>

#include "engine/core/object.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/colliders.h"
#include "engine/physics/precise_ray.h"
#include "engine/physics/rigidbody.h"
#include "sdk/drive/drive_settings.h"

namespace sdk::drive {

using engine::Object;
using engine::Quat;
using engine::Vec3;
namespace bt = engine::bt;

namespace {

constexpr float kGravity = 9.81f;
// EnsureVehicle relies on this order: index below 2 means front, an even index means left.
constexpr int kWheelCount = 4;  // front left, front right, rear left, rear right

// Wheel rays hit solid geometry only, never the vehicle itself or any trigger.
struct WheelRaycaster : btVehicleRaycaster {
    WheelRaycaster(btCollisionWorld& w, const btCollisionObject* c) : world(w), chassis(c) {}

    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override {
        struct Nearest : engine::bt::PreciseRayCallback {
            Nearest(const btVector3& a, const btVector3& b, const btCollisionObject* s)
                : PreciseRayCallback(a, b), self(s) {}
            bool Accept(const btCollisionObject* o) const override {
                // Without the self test a ray starting inside the body box could report the
                // vehicle's own collider as ground.
                return o != self && o->hasContactResponse();
            }
            const btCollisionObject* self;
        } cb(from, to, chassis);
        world.rayTest(from, to, cb);
        // Null tells Bullet that the wheel touches nothing; any other pointer counts as contact.
        if (!cb.hasHit()) return nullptr;
        result.m_hitPointInWorld = cb.m_hitPointWorld;
        result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
        result.m_distFraction = cb.m_closestHitFraction;
        return const_cast<btCollisionObject*>(cb.m_collisionObject);
    }

    btCollisionWorld& world;
    const btCollisionObject* chassis;
};

}  // namespace

engine::Signal<VehicleController&> VehicleController::onPlayerVehicleSpawned;

VehicleController::VehicleController() = default;

// Defined here, where btRaycastVehicle is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
VehicleController::~VehicleController() = default;

engine::Rigidbody* VehicleController::Body() const {
    return body_.Get();
}

void VehicleController::ApplySetup(const VehicleSetup& setup) {
    // Stored first because EnsureParts reads it. The old vehicle goes too, since its wheels and
    // springs were computed from the previous setup; the next EnsureVehicle makes a new one.
    setup_ = setup;
    DropVehicle();
    EnsureParts();
}

void VehicleController::EnsureParts() {
    Object& o = GetObject();
    auto* rb = o.GetComponent<engine::Rigidbody>();
    if (!rb) rb = &o.AddComponent<engine::Rigidbody>();
    rb->SetMass(setup_.mass);
    // EnsureVehicle subtracts this same height from the wheel positions, so the two must change
    // together.
    rb->SetCenterOfMass(Vec3(0, setup_.centerOfMassHeight, 0));
    rb->SetDrag(0.02f);
    rb->SetAngularDrag(0.2f);
    body_ = rb;

    Object* col = o.Find("colBody");
    if (!col) col = &Object::Create("colBody", &o);
    auto* box = col->GetComponent<engine::BoxCollider>();
    if (!box) box = &col->AddComponent<engine::BoxCollider>();
    box->size = setup_.bodySize;
    // Places the bottom of the box at groundClearance above the vehicle's origin: clearance 0.2
    // and height 1.2 put the centre at 0.8. Subtracting the child's own position keeps it there
    // when an existing colBody is offset.
    box->center =
        Vec3(0, setup_.groundClearance + setup_.bodySize.y * 0.5f, 0) - col->LocalPosition();
    box->material.friction = 0.4f;
    box->Refresh();
}

void VehicleController::Awake() {
    // EnsureVehicle and UpdateWheels index this without checking, so it must have its full size
    // before either runs.
    wheels_.resize(kWheelCount);
}

void VehicleController::OnEnable() {
    world_ = &engine::PhysicsWorld::Get();
    beforeStep_ = world_->beforeStep.Connect(*this, [this](float dt) { BeforePhysicsStep(dt); });
    afterStep_ = world_->afterStep.Connect(*this, [this](float dt) { AfterPhysicsStep(dt); });
}

void VehicleController::OnDisable() {
    // Must come before world_ is cleared: DropVehicle needs the world to unregister the vehicle,
    // which Bullet would otherwise go on calling after it is freed.
    DropVehicle();
    beforeStep_.Disconnect();
    afterStep_.Disconnect();
    world_ = nullptr;
}

void VehicleController::OnDestroy() {
    DropVehicle();
}

void VehicleController::Start() {
    onPlayerVehicleSpawned.Emit(*this);
}

void VehicleController::Update() {
    ReadKeyboard();
}

void VehicleController::DropVehicle() {
    // Order matters: out of the world first, then the vehicle, then the ray caster it points to.
    // Calling this with no vehicle does nothing harmful, so OnDestroy may repeat it after
    // OnDisable.
    if (vehicle_ && world_) world_->BulletWorld().removeAction(vehicle_.get());
    vehicle_.reset();
    raycaster_.reset();
    vehicleChassis_ = nullptr;
}

// Returns true when a vehicle stands on the current Bullet body, building one if needed. Returns
// false, with any old vehicle dropped, while the body or the world is not available.
bool VehicleController::EnsureVehicle() {
    if (!body_) EnsureParts();
    engine::Rigidbody* rb = body_.Get();
    if (!rb || !rb->InWorld() || !world_) {
        DropVehicle();
        return false;
    }
    btRigidBody* chassis = rb->BulletBody();
    // A different Bullet body means the old vehicle points at the wrong chassis, so it is rebuilt.
    if (vehicle_ && vehicleChassis_ == chassis) return true;
    DropVehicle();

    // Springs per unit of vehicle mass, shared by the wheels: the loaded suspension settles
    // by g / omega^2 and oscillates at the vehicle's suspension frequency.
    const float omega = 2 * 3.14159265f * setup_.suspensionFrequency;
    // Bullet multiplies the spring force by the chassis mass, so mass is left out here. At 1.5 Hz
    // omega is about 9.42, each wheel gets 22.2 and the sag is 0.11 m; four wheels times 22.2
    // times 0.11 gives back about 9.81.
    const float stiffness = omega * omega / kWheelCount;
    const float damping = 2 * setup_.suspensionDamping * omega / kWheelCount;
    suspensionSag_ = kGravity / (omega * omega);
    // At least one and a half times the sag, so a soft spring still has travel left below its
    // loaded position.
    const float travel = std::max(setup_.suspensionTravel, suspensionSag_ * 1.5f);

    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = stiffness;
    // Compression is damped less than rebound, 0.8 against 1.2 of the computed value.
    tuning.m_suspensionCompression = damping * 0.8f;
    tuning.m_suspensionDamping = damping * 1.2f;
    // Bullet takes this one in centimetres.
    tuning.m_maxSuspensionTravelCm = travel * 100;
    tuning.m_frictionSlip = setup_.tireGrip;
    // The limit applies to each wheel, so one wheel can push with up to twice the vehicle's
    // weight.
    tuning.m_maxSuspensionForce = setup_.mass * kGravity * 2;

    raycaster_ = std::make_unique<WheelRaycaster>(world_->BulletWorld(), chassis);
    vehicle_ = std::make_unique<btRaycastVehicle>(tuning, chassis, raycaster_.get());
    // Axis indices for right, up and forward: x, y and z.
    vehicle_->setCoordinateSystem(0, 1, 2);
    // The wheels' hard points sit so that the loaded vehicle stands with its origin on the
    // ground; connection points are relative to the centre of mass.
    const float hardPointY = setup_.wheelRadius + setup_.suspensionRestLength - suspensionSag_;
    for (int i = 0; i < kWheelCount; ++i) {
        const bool front = i < 2;
        const bool left = i % 2 == 0;
        const Vec3 local((left ? -0.5f : 0.5f) * setup_.trackWidth, hardPointY,
                         (front ? 0.5f : -0.5f) * setup_.wheelbase);
        const Vec3 cs = local - Vec3(0, setup_.centerOfMassHeight, 0);
        btWheelInfo& w =
            vehicle_->addWheel(bt::ToBt(cs), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                               setup_.suspensionRestLength, setup_.wheelRadius, tuning, front);
        w.m_rollInfluence = setup_.rollInfluence;
        wheels_[i].front = front;
        wheels_[i].left = left;
        wheels_[i].radius = setup_.wheelRadius;
        wheels_[i].width = setup_.wheelWidth;
    }
    world_->BulletWorld().addAction(vehicle_.get());
    vehicleChassis_ = chassis;
    return true;
}

// Needs a built vehicle, as vehicle_ is used without a check. Bullet's world-space wheel positions
// are brought into the object's space by removing its position and then its rotation.
void VehicleController::UpdateWheels() {
    const Object& o = GetObject();
    const Quat inv = glm::inverse(glm::normalize(o.Rotation()));
    const Vec3 origin = o.Position();
    constexpr float kTurn = 2 * 3.14159265f;
    for (int i = 0; i < kWheelCount; ++i) {
        btWheelInfo& w = vehicle_->getWheelInfo(i);
        // Bullet clears the contact flag when it updates a wheel's transform; keep the result of
        // the step's ray, which the driving model reads too.
        const bool contact = w.m_raycastInfo.m_isInContact;
        // False makes Bullet use the chassis's own transform instead of the interpolated one from
        // its motion state.
        vehicle_->updateWheelTransform(i, false);
        w.m_raycastInfo.m_isInContact = contact;
        // Whole turns are dropped, so spinAngle wraps and stays between -360 and 360 instead of
        // growing without end.
        w.m_rotation = std::fmod(w.m_rotation, kTurn);  // keep the angle precise on long drives
        WheelState& s = wheels_[static_cast<std::size_t>(i)];
        s.localPosition = inv * (bt::FromBt(w.m_worldTransform.getOrigin()) - origin);
        s.spinAngle = glm::degrees(static_cast<float>(w.m_rotation));
        s.steerAngle = s.front ? steerAngle_ : 0;
        s.grounded = w.m_raycastInfo.m_isInContact;
        if (s.grounded) {
            s.contactPoint = bt::FromBt(w.m_raycastInfo.m_contactPointWS);
            s.contactNormal = bt::FromBt(w.m_raycastInfo.m_contactNormalWS);
        }
        // Bullet's value is 1 at full grip and drops as the tyre slides, so 0.7 becomes a skid of
        // 0.3. A wheel in the air reports 0.
        s.skid = s.grounded ? std::clamp(1 - static_cast<float>(w.m_skidInfo), 0.0f, 1.0f) : 0;
        // The right-hand rotation applies first: the wheel spins about its axle, then the spinning
        // wheel is steered. Swapped, the steering axis would roll round with the wheel.
        s.localRotation = glm::angleAxis(glm::radians(s.steerAngle), Vec3(0, 1, 0)) *
                          glm::angleAxis(glm::radians(s.spinAngle), Vec3(1, 0, 0));
    }
}

}  // namespace sdk::drive
