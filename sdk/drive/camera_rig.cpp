#include "sdk/drive/camera_rig.h"

#include <algorithm>
#include <cmath>

#include "engine/core/camera.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "sdk/drive/vehicle_controller.h"

namespace sdk::drive {

using engine::Quat;
using engine::Vec3;

namespace {

constexpr float kPi = 3.14159265f;

float WrapAngle(float a) {
    while (a > kPi)
        a -= 2 * kPi;
    while (a < -kPi)
        a += 2 * kPi;
    return a;
}

// Ignores tilt by using only the horizontal part of the forward vector. When the nose points
// almost straight up or down that part is too short to give a direction, so the fallback is
// returned.
float HeadingOf(const engine::Object& o, float fallback) {
    const Vec3 f = o.Forward();
    return f.x * f.x + f.z * f.z > 1e-4f ? std::atan2(f.x, f.z) : fallback;
}

// The size the views' distances were set for.
constexpr float kFramedLength = 4.0f;
constexpr float kFramedHeight = 2.0f;  // the roof above the ground
// Room round the vehicle and the fit area in the top view, for the widgets along the edges.
constexpr float kFitMargin = 3.5f;

}  // namespace

// Scales the view distances up for large vehicles and never below 1. A vehicle 6 long and 2.5 high
// gives max(1, 1.5, 1.25) = 1.5. The result is capped at 4, and an infinite size falls back to 1.
float CameraRig::FramingScale(const VehicleSetup& setup) {
    const float length = setup.bodySize.z;
    const float height = setup.groundClearance + setup.bodySize.y;
    const float scale = std::max({1.0f, length / kFramedLength, height / kFramedHeight});
    return std::isfinite(scale) ? std::min(scale, 4.0f) : 1.0f;
}

void CameraRig::Awake() {
    if (!GetComponent<engine::Camera>())
        GetObject().AddComponent<engine::Camera>().mainCamera = true;
}

// Adds the camera if it is absent, so placement also works before Awake has run.
engine::Camera& CameraRig::GetCamera() {
    auto* cam = GetComponent<engine::Camera>();
    if (!cam) {
        cam = &GetObject().AddComponent<engine::Camera>();
        cam->mainCamera = true;
    }
    return *cam;
}

void CameraRig::SetTarget(engine::Object* vehicle) {
    target_ = vehicle;
    placed_ = false;
}

void CameraRig::SetTarget(VehicleController* vehicle) {
    SetTarget(vehicle ? &vehicle->GetObject() : nullptr);
}

void CameraRig::ChangeCamera() {
    // Wraps from the last view to the first. placed_ is left alone, so the following views ease
    // over from the old position.
    view = static_cast<View>((static_cast<int>(view) + 1) % kViewCount);
    ShowPivot();
}

void CameraRig::ShowPivot() {
    engine::Object* pivot = orbitPivot.Get();
    const bool orbit = view == View::Orbit;
    // Runs every LateUpdate, so it also catches view changes made outside ChangeCamera; the
    // comparison skips needless SetActive calls.
    if (pivot && pivot->ActiveSelf() != orbit) pivot->SetActive(orbit);
}

void CameraRig::Snap() {
    placed_ = false;
    if (target_) Place(1);
}

void CameraRig::LateUpdate() {
    ShowPivot();
    if (!target_) return;
    if (!placed_) {
        Place(1);
        return;
    }
    const float dt = engine::Time::DeltaTime();
    // With no time passing, the camera holds still.
    if (dt <= 0) return;
    // The exponential makes the easing independent of frame rate: two half steps leave the same
    // remainder as one full step. A sharpness of 5 over 0.02 s covers about 9.5% of the way.
    Place(1 - std::exp(-followSharpness * dt));
}

void CameraRig::SetFitArea(std::optional<Vec3> centre, float radius) {
    // A centre with any non-finite coordinate switches the fit off, so it cannot spread into the
    // camera position.
    const bool finite =
        centre && std::isfinite(centre->x) && std::isfinite(centre->y) && std::isfinite(centre->z);
    fitCentre_ = finite ? centre : std::nullopt;
    fitRadius_ = std::isfinite(radius) ? std::max(radius, 0.0f) : 0;
}

Vec3 CameraRig::TopOffset(const Vec3& focus, const Vec3& ahead, float roof, float length,
                          float scale) const {
    const float tanHalf =
        std::tan(glm::radians(std::clamp(topDownFieldOfView, 10.0f, 120.0f)) * 0.5f);
    const float lowest = roof + topDownHeight * scale;
    // The overview: the vehicle's middle and the far end of the course shown sit at their shares
    // of the screen's height, which fixes how high the view stands and how far ahead it looks.
    const float vehicleAt = -1 + 2 * std::clamp(topDownVehicleAt, 0.05f, 0.5f);
    const float farAt = 1 - 2 * std::clamp(topDownClearTop, 0.0f, 0.4f);
    const float halfSpan = (length * 0.5f + std::max(topDownAhead, 0.0f)) / (farAt - vehicleAt);
    const float overview = std::max(lowest, halfSpan / tanHalf);
    Vec3 offset = ahead * (-vehicleAt * overview * tanHalf) + Vec3(0, overview, 0);
    if (!fitCentre_ || fitRange <= 0) return offset;
    Vec3 toArea = *fitCentre_ - focus;
    toArea.y = 0;
    const float distance = glm::length(toArea);
    const float full = fitRange * std::clamp(fitFullShare, 0.0f, 0.99f);
    if (distance >= fitRange) return offset;
    const float x = std::clamp((fitRange - distance) / (fitRange - full), 0.0f, 1.0f);
    const float weight = x * x * (3 - 2 * x);
    // Half the span from the vehicle's far end to the area's far edge, seen in half the view.
    const float half = distance * 0.5f + fitRadius_ + length * 0.5f + kFitMargin;
    const Vec3 framing = toArea * 0.5f + Vec3(0, std::max(lowest, half / tanHalf), 0);
    return offset + (framing - offset) * weight;
}

// The driver's view is fixed to the vehicle: the eye in the cab, looking along its heading.
void CameraRig::PlaceDriver(const engine::Object& t) {
    Vec3 size(1.75f, 1.45f, 4.0f);
    float clearance = 0.32f;
    if (const auto* v = t.GetComponent<VehicleController>()) {
        size = v->Setup().bodySize;
        clearance = v->Setup().groundClearance;
    }
    // Measured back from the front end; the share of the length limits it on short vehicles.
    const float back = std::min(driverEyeBack, size.z * driverEyeBackShare);
    const Vec3 eye(0, clearance + size.y * driverEyeHeight, size.z * 0.5f - back);
    const Vec3 pos = t.TransformPoint(eye);
    // Heading and offset are recorded so that a change to another view eases out from the cab.
    yaw_ = HeadingOf(t, yaw_);
    offset_ = pos - t.Position();
    placed_ = true;
    engine::Object& self = GetObject();
    self.SetPosition(pos);
    const Quat pitch = glm::angleAxis(glm::radians(driverPitch), Vec3(1, 0, 0));
    self.SetRotation(glm::normalize(t.Rotation() * pitch));
    engine::Camera& cam = GetCamera();
    cam.fieldOfView = driverFieldOfView;
    cam.nearClip = driverNearClip;
}

// Moves the camera by `blend` (0 stays, 1 arrives) towards the view's place.
void CameraRig::Place(float blend) {
    const engine::Object& t = *target_;
    if (view == View::Driver) {
        PlaceDriver(t);
        return;
    }
    float length = 4, height = 1.5f, scale = 1;
    if (const auto* v = t.GetComponent<VehicleController>()) {
        length = v->Setup().bodySize.z;
        height = v->Setup().groundClearance + v->Setup().bodySize.y;
        scale = FramingScale(v->Setup());
    }
    const float heading = HeadingOf(t, yaw_);
    if (!placed_) {
        yaw_ = heading;
    } else {
        const float dt = engine::Time::DeltaTime();
        yaw_ = WrapAngle(yaw_ + WrapAngle(heading - yaw_) * (1 - std::exp(-turnSharpness * dt)));
    }
    const Vec3 ahead(std::sin(yaw_), 0, std::cos(yaw_));
    const Vec3 up(0, 1, 0);
    const bool chase = view == View::Chase || view == View::ChaseFar;
    const bool orbit = view == View::Orbit;
    const float far = view == View::ChaseFar ? std::max(chaseFarScale, 1.0f) : 1.0f;
    const Vec3 focus = t.Position();
    Vec3 wanted = chase ? -ahead * (length * 0.5f + chaseDistance * scale * far) +
                              up * (height + chaseHeight * scale * far)
                        : TopOffset(focus, ahead, height, length, scale) - ahead * 0.01f;
    const float lookAt = orbitHeight * scale;
    if (orbit) {
        // Behind the vehicle, looking down by the elevation, turned by the pivot.
        const Quat headingTurn = glm::angleAxis(yaw_, up);
        const Quat down = glm::angleAxis(glm::radians(orbitElevation), Vec3(1, 0, 0));
        const engine::Object* pivot = orbitPivot.Get();
        const Quat turn = pivot ? glm::normalize(pivot->LocalRotation()) : Quat(1, 0, 0, 0);
        const Vec3 forward = headingTurn * turn * down * Vec3(0, 0, 1);
        wanted = up * lookAt - forward * (orbitDistance * scale + length * 0.5f);
        // Never below the ground.
        wanted.y = std::max(wanted.y, 0.4f);
    }
    offset_ = placed_ ? offset_ + (wanted - offset_) * blend : wanted;
    placed_ = true;

    const Vec3 pos = focus + offset_;
    // The top view looks straight down from wherever it stands.
    const Vec3 aim = chase   ? focus + ahead * (lookAhead * scale) + up * (height * 0.5f)
                     : orbit ? focus + up * lookAt
                             : pos - up * std::max(offset_.y, 1.0f) + ahead * 0.01f;
    Vec3 look = aim - pos;
    if (glm::length(look) < 1e-4f) look = ahead;
    look = glm::normalize(look);
    // Straight down, the heading is "up" on the screen.
    const Vec3 upHint = std::abs(look.y) > 0.99f ? ahead : up;
    engine::Object& self = GetObject();
    self.SetPosition(pos);
    self.SetRotation(glm::quatLookAtLH(look, upHint));

    engine::Camera& cam = GetCamera();
    const float fov = chase ? chaseFieldOfView : orbit ? orbitFieldOfView : topDownFieldOfView;
    cam.fieldOfView += (fov - cam.fieldOfView) * blend;
    cam.nearClip = nearClip;
}

}  // namespace sdk::drive
