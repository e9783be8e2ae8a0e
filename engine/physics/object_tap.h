#pragma once

#include "engine/core/math.h"

namespace engine {

class Camera;
class Collider;

// A tap on an object of the 3D view: a pointer press that hits no widget is cast as a ray from
// the main camera through the pointer into the physics world, and the nearest collider's object
// is tapped. The ray passes through trigger volumes that nothing handles a tap on (a hint's or a
// save point's), so a prop behind one is reached; a solid collider stops it.
struct TapEvent {
    int pointerId = 0;
    Vec2 screenPosition{0, 0};     // pixels, origin bottom-left
    Vec3 point{0, 0, 0};           // where the ray met the collider, world space
    Collider* collider = nullptr;  // the collider the ray met
};

// A component that wants to know when its object is tapped, mixed in like IPointerHandler
// (class Prop : public Component, public ITapHandler). The tap goes to the handlers of the hit
// collider's object, or, when that object has none, of its nearest ancestor that has one. Only
// active and enabled components are called.
class ITapHandler {
  public:
    virtual ~ITapHandler() = default;
    virtual void OnTap(const TapEvent& event) = 0;
};

// A ray from the camera through a screen point (pixels, origin bottom-left) of a screen of the
// given size, with the camera's own field of view and aspect.
struct ScreenRay {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};  // unit length
};
ScreenRay ScreenPointToRay(const Camera& camera, Vec2 screenPoint, Vec2 screenSize);
// Where a world point shows on the screen (pixels, origin bottom-left); false when it lies
// behind the camera.
bool WorldToScreenPoint(const Camera& camera, const Vec3& world, Vec2 screenSize, Vec2& out);

// The collider a tap at a screen point (pixels, of a screen of the given size) meets first, by
// the rule above, and where; none without a main camera, a physics world or a hit.
struct TapHit {
    Collider* collider = nullptr;
    Vec3 point{0, 0, 0};
};
TapHit TapHitAt(Vec2 screenPoint, Vec2 screenSize);

// Casts a press at a screen point of a screen of the given size (pixels) into the world from the
// main camera and taps what it hits. Returns the number of handlers called (0 without a main
// camera or a hit). The pointer router calls it for every press that hits no widget.
int TapWorldAt(Vec2 screenPoint, Vec2 screenSize, int pointerId);

}  // namespace engine
