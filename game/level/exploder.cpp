#include "game/level/exploder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_clip_library.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/physics/colliders.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/frustum.h"
#include "engine/render/instanced_meshes.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "game/level/level_controller.h"
#include "game/level/level_sounds.h"
#include "game/progress/game_data.h"

namespace game {
namespace {

using engine::Object;
using engine::Vec3;

constexpr float kPieceMass = 0.00001f;
constexpr float kRestSpeed = 0.01f;  // metres per second
constexpr float kGoneScale = 0.01f;  // a piece this small is removed
constexpr float kShrinkRate = 0.8f;  // of the size, per second of frame time
constexpr const char* kExplodeSound = "ExplodeSound";
// A piece that has lain still this long sleeps: thousands of pieces of a burst settle on the
// ground without the physics working out their contacts for the two seconds a body waits.
constexpr float kPieceSleepAfter = 0.5f;
// The pieces set free in one frame, by all the props together: a burst of many props at once
// is spread over a few frames, each paying for this many new bodies and their first contacts.
constexpr int kReleasesPerFrame = 600;

// The releases left in a frame, kept by the engine.
struct ReleaseBudget {
    std::int64_t frame = -1;
    int left = 0;
};

// Takes up to `wanted` of this frame's releases; how many it got.
int TakeReleases(int wanted) {
    ReleaseBudget& b = engine::Game().Service<ReleaseBudget>();
    if (engine::Time::FrameCount() != b.frame) {
        b.frame = engine::Time::FrameCount();
        b.left = kReleasesPerFrame;
    }
    const int n = std::min(wanted, b.left);
    b.left -= n;
    return n;
}

// The hull of the piece's drawn shape, in its object's space: the convex points of its renderer
// when it has them, else the corners of its box.
std::vector<Vec3> HullOf(const Object& piece) {
    const auto* r = piece.GetComponent<engine::MeshRenderer>();
    // Without a renderer there is no shape to take, and the caller gets an empty hull.
    if (!r) return {};
    if (!r->convexPoints.empty()) {
        std::vector<Vec3> pts;
        const engine::Mat4 m = r->ShapeMatrix();
        for (const Vec3& p : r->convexPoints)
            pts.push_back(Vec3(m * engine::Vec4(p, 1)));
        return pts;
    }
    const engine::Bounds b = r->LocalBounds();
    std::vector<Vec3> pts;
    // Each bit of i picks min or max on one axis: i = 5 (binary 101) gives max x, min y, max z.
    for (int i = 0; i < 8; ++i) {
        pts.emplace_back((i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y,
                         (i & 4) ? b.max.z : b.min.z);
    }
    return pts;
}

// A piece is seen while any enabled camera (its frustum among these) sees one of its renderers;
// a piece that draws nothing counts as unseen.
bool SeenByAnyCamera(const Object& piece, const std::vector<engine::Frustum>& cameras) {
    if (const auto* r = piece.GetComponent<engine::MeshRenderer>(); r && r->IsVisibleIn(cameras))
        return true;
    for (const engine::MeshRenderer* r : piece.GetComponentsInChildren<engine::MeshRenderer>()) {
        if (r->IsVisibleIn(cameras)) return true;
    }
    return false;
}

}  // namespace

void exploder::Awake() {
    Object& self = GetObject();
    if (!GetComponent<engine::Collider>()) {
        self.AddComponent<engine::SphereCollider>().isTrigger = true;
    }
    if (auto* look = GetComponent<engine::InstancedMeshes>(); look && look->Enabled()) {
        intactLook_ = look;
        for (const auto& child : self.Children()) {
            for (engine::MeshRenderer* r : child->GetComponentsInChildren<engine::MeshRenderer>()) {
                if (!r->Enabled()) continue;
                r->SetEnabled(false);
                hiddenPieces_.emplace_back(r);
            }
        }
    }
    for (const auto& child : self.Children()) {
        Object& piece = *child;
        debrisList.emplace_back(&piece);
        auto* body = piece.GetComponent<engine::Rigidbody>();
        if (!body) body = &piece.AddComponent<engine::Rigidbody>();
        body->SetMass(kPieceMass);
        body->SetKinematic(true);
        body->SetCollisionGroup(kDebrisGroup);
        body->SetSleepAfter(kPieceSleepAfter);
        if (!piece.GetComponent<engine::Collider>()) {
            auto& hull = piece.AddComponent<engine::MeshCollider>();
            hull.points = HullOf(piece);
            if (physicsMat) hull.material = *physicsMat;
            hull.SetEnabled(false);
        }
    }
}

void exploder::OnCollisionEnter(engine::Collision& collision) {
    // The blast starts halfway between the two objects: positions x = 0 and x = 2 give x = 1.
    explode((collision.GetObject().Position() + GetObject().Position()) * 0.5f);
}

void exploder::OnTriggerEnter(engine::Collider& other) {
    explode((other.GetObject().Position() + GetObject().Position()) * 0.5f);
}

void exploder::OnTap(const engine::TapEvent& /*event*/) {
    if (isExplode) return;
    PlaySound();
    if (LevelController* level = LevelController::live.Get()) level->ShowRewards(rewardNo);
    isExplode = true;
    explode(GetObject().Position());
}

// Does what a tap does but shows no reward, and since it sets isExplode, a later tap shows none
// either.
void exploder::ExplodeNow() {
    if (isExplode) return;
    PlaySound();
    isExplode = true;
    explode(GetObject().Position());
}

void exploder::PlaySound() {
    if (!GameData::IsSoundOn()) return;
    RegisterExplodeSound();
    CreateAtMainCamera(kExplodeSound);
}

void exploder::explode(const Vec3& position) {
    if (hit) return;
    hit = true;
    if (engine::InstancedMeshes* look = intactLook_.Get()) look->SetEnabled(false);
    for (const auto& r : hiddenPieces_) {
        if (engine::MeshRenderer* renderer = r.Get()) renderer->SetEnabled(true);
    }
    hiddenPieces_.clear();
    burstAt_ = position;
    unreleased_ = debrisList.size();
    Release();
    if (particlesEmitter) {
        Object& self = GetObject();
        if (Object* fx = engine::Game().Instantiate(
                particlesEmitter, self.Position() + particleEmitterOffset, self.Rotation())) {
            particlesEmitterObj = fx;
            particles = fx->GetComponentInChildren<engine::ParticleSystem>();
        }
    }
    Invoke("startCleanup", waitBeforeCleanup);
}

void exploder::Release() {
    // From the last piece to the first, as many as this frame has room for.
    const auto n = static_cast<std::size_t>(TakeReleases(static_cast<int>(unreleased_)));
    for (std::size_t k = 0; k < n; ++k) {
        Object* piece = debrisList[--unreleased_].Get();
        if (!piece) continue;
        if (auto* body = piece->GetComponent<engine::Rigidbody>()) {
            body->SetKinematic(false);
            body->AddExplosionForce(debrisForce / 50, burstAt_, debrisForceRadius, 0,
                                    engine::ForceMode::Force);
        }
        if (auto* hull = piece->GetComponent<engine::MeshCollider>()) hull->SetEnabled(true);
        piece->SetParent(nullptr, true);
    }
}

void exploder::startCleanup() {
    cleanup = true;
}

void exploder::Update() {
    if (unreleased_ > 0) Release();
    if (cleanup && unreleased_ == 0) CleanUp();
}

void exploder::CleanUp() {
    const float t = std::clamp(engine::Time::DeltaTime() * kShrinkRate, 0.0f, 1.0f);
    // The cameras stand still during the pass: their frusta are worked out once for it, not
    // for each of the thousands of pieces a burst may leave.
    std::vector<engine::Frustum> cameras;
    if (deleteOutOfViewDebris) cameras = engine::MeshRenderer::CameraFrusta();
    for (std::size_t i = debrisList.size(); i-- > 0;) {
        Object* piece = debrisList[i].Get();
        if (!piece) {
            debrisList.erase(debrisList.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        bool shrink = shrinkWhileMoving;
        if (auto* body = piece->GetComponent<engine::Rigidbody>()) {
            if (body->IsKinematic()) {
                shrink = shrink || shrinkDebris;
            } else if (glm::length(body->Velocity()) < kRestSpeed) {
                // At rest: it stays put and shrinks from the next frame on.
                body->SetKinematic(true);
                if (auto* hull = piece->GetComponent<engine::MeshCollider>())
                    hull->SetEnabled(false);
            }
        }
        const bool outOfView = deleteOutOfViewDebris && !SeenByAnyCamera(*piece, cameras);
        if (shrink) {
            const float s = piece->LocalScale().x;
            if (s <= kGoneScale) {
                debrisList.erase(debrisList.begin() + static_cast<std::ptrdiff_t>(i));
                engine::Destroy(*piece);
                continue;
            }
            piece->SetLocalScale(Vec3(s - s * t));
        }
        if (outOfView) {
            debrisList.erase(debrisList.begin() + static_cast<std::ptrdiff_t>(i));
            engine::Destroy(*piece);
        }
    }
    if (!debrisList.empty()) return;
    if (particlesEmitter) {
        const engine::ParticleSystem* ps = particles.Get();
        if (!ps || !ps->IsAlive()) {
            if (Object* fx = particlesEmitterObj.Get()) engine::Destroy(*fx);
        }
    }
    engine::Destroy(GetObject());
}

void RegisterExplodeSound() {
    engine::Engine& e = engine::Engine::Current();
    if (e.HasResource(kExplodeSound)) return;
    auto& clips = engine::AudioClipLibrary::Get();
    if (!clips.Has(kExplodeSound)) {
        // A burst of noise that falls in pitch and fades: a crate giving way.
        engine::AudioClip clip;
        clip.name = kExplodeSound;
        clip.sampleRate = 22050;
        clip.duration = 0.45f;
        const int n = static_cast<int>(clip.duration * static_cast<float>(clip.sampleRate));
        std::uint32_t seed = 0x2545F491u;
        float low = 0;
        for (int i = 0; i < n; ++i) {
            seed = seed * 1664525u + 1013904223u;
            // The top 24 bits of seed map to -1 up to just under 1: 12582912 / 8388608 - 1 = 0.5.
            // The fixed starting seed makes the same noise on every run.
            const float white = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
            const float s = static_cast<float>(i) / static_cast<float>(clip.sampleRate);
            const float cut = 0.5f * std::exp(-s * 6);  // darker as it fades
            // A low-pass filter: low moves towards the noise by the fraction cut, which falls from
            // 0.5 to about 0.03 over the clip and so takes away the high tones.
            low += cut * (white - low);
            // Rises over the first 1/300 s so that the start doesn't click, then decays to under
            // 2% by the end.
            const float env = std::min(1.0f, s * 300) * std::exp(-s * 9);
            clip.samples.push_back(0.8f * env * low);
        }
        clips.Register(std::move(clip));
    }
    e.RegisterResource(kExplodeSound, []() -> Object& {
        Object& obj = Object::Create(kExplodeSound);
        auto& source = obj.AddComponent<engine::AudioSource>();
        source.clip = engine::AudioClipLibrary::Get().Find(kExplodeSound);
        source.playOnAwake = true;
        // With no clip found the length counts as 0, and the object still removes itself after
        // 0.05 s.
        engine::Destroy(obj, (source.clip ? source.clip->duration : 0) + 0.05f);
        return obj;
    });
}

}  // namespace game
