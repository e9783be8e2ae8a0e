/*
 * Keeps one list of enabled cameras, which the enable and disable hooks fill and empty, and picks
 * the main camera from it. The matrices are worked out on each call from the owning object's pose
 * and the public fields, so nothing here can go stale.
 */
#include "engine/core/camera.h"

#include <algorithm>

#include "engine/core/object.h"

namespace engine {
namespace {
std::vector<Camera*>& EnabledCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

Camera* Camera::Main() {
    for (Camera* c : EnabledCameras()) {
        if (c->mainCamera || c->GetObject().CompareTag("MainCamera")) return c;
    }
    return nullptr;
}

const std::vector<Camera*>& Camera::AllCameras() {
    return EnabledCameras();
}

void Camera::OnEnable() {
    // The search keeps a camera from being listed twice.
    if (std::find(EnabledCameras().begin(), EnabledCameras().end(), this) ==
        EnabledCameras().end()) {
        EnabledCameras().push_back(this);
    }
}

void Camera::OnDisable() {
    std::erase(EnabledCameras(), this);
}

Vec3 Camera::Position() const {
    return GetObject().Position();
}
Quat Camera::Rotation() const {
    return GetObject().Rotation();
}

// The world's axes are +X right, +Y up, +Z forward: left-handed, hence the LH helpers.
Mat4 Camera::ViewMatrix() const {
    const Vec3 p = Position();
    const Quat q = Rotation();
    // With no rotation at the origin, the target is (0, 0, 1).
    return glm::lookAtLH(p, p + q * Vec3(0, 0, 1), q * Vec3(0, 1, 0));
}

Mat4 Camera::ProjectionMatrix() const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

}  // namespace engine
