#include "engine/render/render_interpolation.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace {

// Farther than this in one step is a teleport: it is drawn at once, not swept across.
constexpr float kJump = 4.0f;

bool SamePose(const Vec3& a, const Vec3& b, const Quat& qa, const Quat& qb) {
    return glm::length(a - b) < 1e-4f && std::abs(glm::dot(qa, qb)) > 0.999999f;
}

Mat4 PoseMatrix(const Vec3& p, const Quat& q) {
    return glm::translate(Mat4(1), p) * glm::mat4_cast(q);
}

}  // namespace

RenderInterpolation::RenderInterpolation() {
    world_ = &PhysicsWorld::Get();
    beforeStep_ = world_->beforeStep.Connect([this](float dt) { BeforePhysicsStep(dt); });
    afterStep_ = world_->afterStep.Connect([this](float dt) { AfterPhysicsStep(dt); });
}

// Services go in the reverse order of their creation, so the world (made first) is still there.
RenderInterpolation::~RenderInterpolation() {
    beforeStep_.Disconnect();
    afterStep_.Disconnect();
}

RenderInterpolation* RenderInterpolation::Find() {
    return Engine::HasCurrent() ? Engine::Current().FindService<RenderInterpolation>() : nullptr;
}

float RenderInterpolation::Alpha() {
    const float fixed = Time::FixedDeltaTime();
    if (fixed <= 0) return 1;
    return std::clamp(static_cast<float>(Time::S().fixedAccumulator) / fixed, 0.0f, 1.0f);
}

// The tracked bodies are looked through, and the world's own list of its bodies: a walk over
// every object of the scene three times a frame cost more than the rest of the interpolation.
void RenderInterpolation::BeforePhysicsStep(float /*dt*/) {
    // Game code that moved a body between steps put it there: no sweep from the old place.
    for (auto& [object, t] : tracks_) {
        const Rigidbody* rb = t.body.Get();
        if (!rb || !rb->Registered() || rb->IsKinematic()) continue;
        const Object& o = rb->GetObject();
        const Vec3 p = o.Position();
        const Quat q = o.Rotation();
        if (!SamePose(p, t.curPos, q, t.curRot)) {
            t.prevPos = t.curPos = p;
            t.prevRot = t.curRot = q;
        }
    }
}

void RenderInterpolation::AfterPhysicsStep(float /*dt*/) {
    ++step_;
    for (Rigidbody* rb : world_->Bodies()) {
        if (rb->IsKinematic()) continue;
        const Object& o = rb->GetObject();
        const Vec3 p = o.Position();
        const Quat q = o.Rotation();
        auto [it, made] = tracks_.try_emplace(&o);
        Track& t = it->second;
        // A track of another body (a new object where a gone one was) starts again too.
        const bool fresh = made || t.body.Get() != rb;
        if (fresh) t.body = rb;
        if (fresh || t.step != step_ - 1 || glm::length(p - t.curPos) > kJump) {
            t.prevPos = p;
            t.prevRot = q;
        } else {
            t.prevPos = t.curPos;
            t.prevRot = t.curRot;
        }
        t.curPos = p;
        t.curRot = q;
        t.step = step_;
    }
    // Bodies that are gone (or turned kinematic) stop being tracked.
    std::erase_if(tracks_, [this](const auto& kv) { return kv.second.step != step_; });
}

void RenderInterpolation::BeginDraw() {
    corrections_.clear();
    const float a = Alpha();
    for (const auto& [object, t] : tracks_) {
        const Rigidbody* rb = t.body.Get();
        if (!rb || !rb->Registered()) continue;
        const Object& o = rb->GetObject();
        const Vec3 p = o.Position();
        const Quat q = o.Rotation();
        // Moved by hand since the last step: drawn where it is.
        if (!SamePose(p, t.curPos, q, t.curRot)) continue;
        const Vec3 dp = glm::mix(t.prevPos, t.curPos, a);
        const Quat dq = glm::slerp(t.prevRot, t.curRot, a);
        corrections_[&o] = PoseMatrix(dp, dq) * glm::inverse(PoseMatrix(p, q));
    }
}

const Mat4* RenderInterpolation::CorrectionFor(const Object& obj) const {
    if (corrections_.empty()) return nullptr;
    for (const Object* o = &obj; o; o = o->Parent()) {
        auto it = corrections_.find(o);
        if (it != corrections_.end()) return &it->second;
    }
    return nullptr;
}

Mat4 RenderInterpolation::DrawMatrix(const Object& obj) const {
    const Mat4 m = obj.LocalToWorld();
    const Mat4* c = CorrectionFor(obj);
    return c ? *c * m : m;
}

void RenderInterpolation::DrawPose(const Object& obj, Vec3& position, Quat& rotation) const {
    position = obj.Position();
    rotation = obj.Rotation();
    if (const Mat4* c = CorrectionFor(obj)) {
        position = Vec3(*c * Vec4(position, 1));
        rotation = glm::normalize(glm::quat_cast(Mat4(*c)) * rotation);
    }
}

}  // namespace engine
