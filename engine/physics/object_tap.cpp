/*
 * Turns a screen press into a ray from the main camera and calls the tap handlers of what it
 * meets. TapWorldAt takes the hit from TapHitAt, then climbs from the collider's object through
 * its parents until one has handlers, and stops there. TapHitAt uses HandlesTaps, which walks the
 * same chain with the same test, to let the ray through triggers that would answer no tap.
 * WorldToScreenPoint goes the other way, from the world to pixels.
 */
#include "engine/physics/object_tap.h"

#include <memory>
#include <vector>

#include "engine/core/camera.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace engine {
namespace {

// The handlers of one object, as weak references: a handler may destroy others.
std::vector<std::weak_ptr<Component>> HandlersOn(Object& o) {
    std::vector<std::weak_ptr<Component>> out;
    for (const auto& c : o.Components()) {
        if (!c->IsDestroyed() && c->IsActiveAndEnabled() && dynamic_cast<ITapHandler*>(c.get()))
            out.push_back(c);
    }
    return out;
}

// Whether a tap on a collider of this object would reach a handler (here or above).
bool HandlesTaps(const Object& hit) {
    for (const Object* o = &hit; o; o = o->Parent()) {
        for (const auto& c : o->Components()) {
            if (!c->IsDestroyed() && c->IsActiveAndEnabled() && dynamic_cast<ITapHandler*>(c.get()))
                return true;
        }
    }
    return false;
}

}  // namespace

ScreenRay ScreenPointToRay(const Camera& camera, Vec2 screenPoint, Vec2 screenSize) {
    // Pixels to the range -1 to 1: x 480 on a screen 640 wide gives 2 * 480 / 640 - 1 = 0.5.
    const Vec2 ndc{2 * screenPoint.x / screenSize.x - 1, 2 * screenPoint.y / screenSize.y - 1};
    const Mat4 inv = glm::inverse(camera.ProjectionMatrix() * camera.ViewMatrix());
    Vec4 nearP = inv * Vec4(ndc.x, ndc.y, -1, 1);
    Vec4 farP = inv * Vec4(ndc.x, ndc.y, 1, 1);
    nearP /= nearP.w;
    farP /= farP.w;
    ScreenRay ray;
    ray.origin = Vec3(nearP);
    ray.direction = glm::normalize(Vec3(farP) - Vec3(nearP));
    return ray;
}

bool WorldToScreenPoint(const Camera& camera, const Vec3& world, Vec2 screenSize, Vec2& out) {
    const Vec4 clip = camera.ProjectionMatrix() * camera.ViewMatrix() * Vec4(world, 1);
    // With a perspective projection w is not positive at or behind the camera, and the divide
    // below would fail or mirror the point onto the screen.
    if (clip.w <= 0) return false;
    const Vec2 ndc{clip.x / clip.w, clip.y / clip.w};
    out = {(ndc.x + 1) * 0.5f * screenSize.x, (ndc.y + 1) * 0.5f * screenSize.y};
    return true;
}

TapHit TapHitAt(Vec2 screenPoint, Vec2 screenSize) {
    const Camera* camera = Camera::Main();
    PhysicsWorld* world = PhysicsWorld::Find();
    if (!camera || !world) return {};
    const ScreenRay ray = ScreenPointToRay(*camera, screenPoint, screenSize);
    // The ray starts on the near plane, so planes at 0.5 and 100 leave it 99.5 to go.
    const float reach = camera->farClip - camera->nearClip;
    const auto hit =
        world->RaycastFiltered(ray.origin, ray.direction, reach,
                               [](const Collider& c) { return HandlesTaps(c.GetObject()); });
    if (!hit || !hit->collider) return {};
    return {hit->collider, hit->point};
}

int TapWorldAt(Vec2 screenPoint, Vec2 screenSize, int pointerId) {
    const TapHit hit = TapHitAt(screenPoint, screenSize);
    if (!hit.collider) return 0;
    const TapEvent ev{pointerId, screenPoint, hit.point, hit.collider};
    for (Object* o = &hit.collider->GetObject(); o; o = o->Parent()) {
        const auto handlers = HandlersOn(*o);
        if (handlers.empty()) continue;
        int called = 0;
        for (const auto& weak : handlers) {
            const auto c = weak.lock();
            // An earlier handler may have destroyed or disabled this one since the list was made.
            if (!c || c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
            dynamic_cast<ITapHandler*>(c.get())->OnTap(ev);
            ++called;
        }
        return called;
    }
    return 0;
}

}  // namespace engine
