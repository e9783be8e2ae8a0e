#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

// A view into the 3D world: the renderer draws from the main camera, looking along its object's
// forward axis (+Z) with +Y up and +X to the right of the screen.
class Camera : public Component {
  public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.1f;
    float farClip = 1000;
    float aspect = 16.0f / 9.0f;  // width / height; the renderer sets it from the window
    bool mainCamera = false;      // an object tagged "MainCamera" counts as main too

    // The first enabled main camera, or null when the scene has none.
    static Camera* Main();
    // Enabled cameras in the order they were enabled.
    static const std::vector<Camera*>& AllCameras();

    Vec3 Position() const;
    Quat Rotation() const;
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;  // OpenGL clip space (z from -1 to 1)

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
