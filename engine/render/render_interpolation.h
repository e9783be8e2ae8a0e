#pragma once

#include <cstdint>
#include <unordered_map>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/physics/physics_world.h"

namespace engine {

class Object;

// Smooth motion between fixed physics steps: the renderer draws every dynamic body (and all it
// carries) at its pose between the last two steps, by the share of the next step that has
// already passed (Time's fixed accumulator over the fixed step). A body that game code moved
// by hand is drawn where it was put. A per-engine service; the window creates it.
class RenderInterpolation {
  public:
    RenderInterpolation();
    ~RenderInterpolation();
    RenderInterpolation(const RenderInterpolation&) = delete;
    RenderInterpolation& operator=(const RenderInterpolation&) = delete;

    static RenderInterpolation* Find();  // the current engine's, if there is one

    void BeforePhysicsStep(float dt);
    void AfterPhysicsStep(float dt);

    // The share of the next step already passed, 0 to 1.
    static float Alpha();
    // The world matrix to draw an object with: its own, moved along with the nearest body at or
    // above it by how far that body's drawn pose differs from its current one.
    Mat4 DrawMatrix(const Object& obj) const;
    // The drawn pose of an object (for a camera that follows a body smoothly).
    void DrawPose(const Object& obj, Vec3& position, Quat& rotation) const;
    // Recomputes the per-body corrections for the frame; the renderer calls it before drawing.
    void BeginDraw();

  private:
    struct Track {
        Ref<Rigidbody> body;  // what is tracked may go between two steps
        Vec3 prevPos{0}, curPos{0};
        Quat prevRot{1, 0, 0, 0}, curRot{1, 0, 0, 0};
        std::int64_t step = -1;
    };
    const Mat4* CorrectionFor(const Object& obj) const;

    std::unordered_map<const Object*, Track> tracks_;
    std::unordered_map<const Object*, Mat4> corrections_;
    std::int64_t step_ = 0;
    PhysicsWorld* world_ = nullptr;
    Connection beforeStep_, afterStep_;
};

}  // namespace engine
