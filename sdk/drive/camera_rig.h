#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class Camera;
class Object;
}  // namespace engine

namespace sdk::drive {

class VehicleController;
struct VehicleSetup;

// Follows a vehicle with the camera on the same object (a main Camera is added when there is
// none). The chase view sits behind and above the vehicle looking a little ahead of it, the far
// chase the same further out; the top view looks straight down with the vehicle's heading up the
// screen, the vehicle low on it and the course ahead of it above, and once a fit area is set (a
// parking bay, say) it closes in to frame the area and the vehicle together as the vehicle comes
// near it; the orbit view circles the vehicle at the yaw and pitch
// of an orbit pivot object (which something else turns, for example by dragging; the pivot is
// active only in the orbit view); the driver's view looks ahead from the cab, fixed to the
// vehicle. The camera swings round smoothly when the vehicle turns and when the view changes. It
// runs in late update on game time, so it holds while the game is paused.
class CameraRig : public engine::Component {
  public:
    // In the order the camera change steps through them.
    enum class View { Chase, ChaseFar, TopDown, Orbit, Driver };
    static constexpr int kViewCount = 5;

    View view = View::Chase;
    float chaseDistance = 5.0f;  // behind the vehicle's tail
    float chaseHeight = 1.8f;    // above its roof
    float lookAhead = 3.0f;      // the aim point ahead of the vehicle's middle
    float chaseFieldOfView = 60;
    float chaseFarScale = 1.9f;  // the far chase's distance and height, times the near one's
    float topDownHeight = 14;    // above the roof, at the least
    float topDownFieldOfView = 50;
    // The top view shows this much of the course ahead of the vehicle's nose, below the band of
    // widgets along the top of the screen (topDownClearTop of its height), with the vehicle's
    // middle at topDownVehicleAt of the height from the bottom.
    float topDownAhead = 40;
    float topDownClearTop = 0.14f;
    float topDownVehicleAt = 0.22f;
    // The top view starts to frame the fit area within this distance of its middle, and frames
    // it fully within fitFullShare of that distance.
    float fitRange = 32;
    float fitFullShare = 0.6f;
    // The orbit view: from behind the vehicle, turned by the pivot's local orientation (yaw
    // about up, then pitch; a positive pitch looks up).
    engine::Ref<engine::Object> orbitPivot;
    float orbitDistance = 7;    // from the vehicle's middle
    float orbitHeight = 1.2f;   // of the point looked at, above the ground
    float orbitElevation = 18;  // degrees the view looks down at pitch 0
    float orbitFieldOfView = 58;
    // The driver's view: the eye at this share of the body's height, this far behind the nose
    // (at most this share of the length), looking down by driverPitch degrees.
    float driverEyeHeight = 0.82f;
    float driverEyeBack = 1.5f;
    float driverEyeBackShare = 0.35f;
    float driverPitch = 6;
    float driverFieldOfView = 72;
    float driverNearClip = 0.05f;
    float nearClip = 0.1f;      // in the other views
    float followSharpness = 6;  // per second: how quickly the camera settles on its place
    float turnSharpness = 3;    // per second: how quickly it swings round behind the vehicle

    // How much further out every view sits for this vehicle: 1 up to a 4 m long, 2 m tall
    // vehicle (today's framing), growing with the length and the height beyond that, so a long
    // truck stays whole on the screen with the road ahead of it.
    static float FramingScale(const VehicleSetup& setup);

    void SetTarget(engine::Object* vehicle);
    void SetTarget(VehicleController* vehicle);
    engine::Object* Target() const { return target_.Get(); }

    // The next view (chase, far chase, top, orbit, driver's, chase, ...).
    void ChangeCamera();
    // The area the top view fits beside the vehicle: its middle on the ground and its radius
    // (metres); nullopt for none.
    void SetFitArea(std::optional<engine::Vec3> centre, float radius = 0);
    std::optional<engine::Vec3> FitCentre() const { return fitCentre_; }
    // Jumps to the current view's place at once (after a teleport of the vehicle).
    void Snap();
    engine::Camera& GetCamera();

    void Awake() override;
    void LateUpdate() override;

    ENGINE_CALLABLE(CameraRig, ChangeCamera, Snap)

  private:
    void Place(float blend);
    void PlaceDriver(const engine::Object& t);
    // Where the top view stands over the vehicle (the offset from it, its height included): ahead
    // of it, high enough to show the course ahead, closing in on the fit area near it.
    engine::Vec3 TopOffset(const engine::Vec3& focus, const engine::Vec3& ahead, float roof,
                           float length, float scale) const;
    void ShowPivot();

    engine::Ref<engine::Object> target_;
    float yaw_ = 0;  // smoothed heading of the vehicle, radians
    engine::Vec3 offset_{0};
    bool placed_ = false;
    std::optional<engine::Vec3> fitCentre_;
    float fitRadius_ = 0;
};

}  // namespace sdk::drive
