// Working out a frame of the 3D view before anything is drawn: the camera's view, the shapes of
// the frame, grouped by what draws them, packed into the instance data and its batches, and the
// plan Submit draws from.
#include <algorithm>
#include <cmath>
#include <tuple>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/instanced_meshes.h"
#include "engine/render/light_source.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_interpolation.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/sky.h"
#include "engine/render/sky_shell.h"
#include "engine/render/static_batches.h"

namespace engine {
namespace {

void PutColor(float* out, Color c) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

// A capsule's length over its diameter and a torus's thickness, rounded to steps, tell their
// meshes apart.
void SetRoundShapeParam(MeshInstance& m, Primitive primitive, const Vec3& size) {
    if (primitive == Primitive::Capsule) {
        const float len = glm::length(Vec3(m.world[1]));
        const float dia = (glm::length(Vec3(m.world[0])) + glm::length(Vec3(m.world[2]))) / 2;
        m.shapeParam = std::round(std::max(1.0f, len / std::max(dia, 1e-4f)) * 4) / 4;
    } else if (primitive == Primitive::Torus) {
        m.shapeParam =
            std::round(std::clamp(size.y / std::max(size.x, 1e-4f), 0.02f, 0.5f) * 50) / 50;
    }
}

// The shape's share of what tells meshes of one primitive apart.
void SetShapeParam(MeshInstance& m, const MeshRenderer& r) {
    if (r.primitive == Primitive::Convex) {
        m.convexPoints = &r.convexPoints;
        m.convexKey = r.ConvexKey();
    } else if (r.primitive == Primitive::Model) {
        m.model = r.model.get();
        m.part = static_cast<float>(r.part);
        m.convexKey = r.model ? r.model->key : 0;
    } else {
        SetRoundShapeParam(m, r.primitive, r.size);
    }
}

// The copies of an InstancedMeshes, each an instance of its look.
void CollectCopies(const InstancedMeshes& im, const Mat4& objectMatrix, bool movable,
                   std::vector<MeshInstance>& out) {
    if (im.primitive == Primitive::Convex || im.primitive == Primitive::Model) return;
    for (const InstancedMeshes::Copy& copy : im.copies) {
        MeshInstance m;
        m.primitive = im.primitive;
        m.world = objectMatrix * im.CopyMatrix(copy);
        m.color = copy.color.value_or(im.color);
        m.secondColor = im.secondColor;
        m.emissive = im.emissive;
        m.pattern = im.pattern;
        m.patternScale = im.patternScale;
        m.glossiness = im.glossiness;
        m.castShadows = im.castShadows && im.primitive != Primitive::Plane;
        m.source = &copy;  // each copy is followed on its own when still shapes are merged
        m.movable = movable;
        m.drawDistance = im.drawDistance;
        m.rough = im.rough;
        SetRoundShapeParam(m, im.primitive, im.size);
        out.push_back(m);
    }
}

}  // namespace

// The visible instances sorted for packing: the opaque ones by (flat ground last, pattern,
// shape), the transparent ones with their distance, and the casters outside the view.
struct SceneRenderer::Sorting {
    using GroupKey = std::tuple<bool, int, std::uint64_t>;
    struct Group {
        std::vector<std::pair<float, const MeshInstance*>> items;  // distance, instance
        float bottom = 1e30f;                                      // lowest point, for the ground
    };
    std::map<GroupKey, Group> groups;
    std::vector<std::pair<float, const MeshInstance*>> transparent;
    std::vector<const MeshInstance*> offscreenCasters;
};

void SceneRenderer::Collect(std::vector<MeshInstance>& out) {
    CollectShapes(out, nullptr, nullptr);
}

// One walk over the scene's objects for everything the frame draws: each further walk cost a
// scene of thousands of pieces as much as the rest of the frame's preparation.
void SceneRenderer::CollectShapes(std::vector<MeshInstance>& out,
                                  std::vector<ParticleSystem*>* particles,
                                  std::vector<LampLight>* lamps) {
    if (!Engine::HasCurrent()) return;
    const RenderInterpolation* interp = RenderInterpolation::Find();
    std::vector<InstancedMeshes*> copies;
    const auto add = [&](MeshRenderer& r) {
        const Object& o = r.GetObject();
        MeshInstance m;
        m.primitive = r.primitive;
        const Mat4 objectMatrix = interp ? interp->DrawMatrix(o) : o.LocalToWorld();
        m.world = objectMatrix * r.ShapeMatrix();
        m.color = r.color;
        m.secondColor = r.secondColor;
        m.emissive = r.emissive;
        m.pattern = r.pattern;
        m.patternScale = r.patternScale;
        m.glossiness = r.glossiness;
        m.castShadows = r.castShadows && r.primitive != Primitive::Plane;
        m.rough = r.rough;
        m.source = &r;
        const Rigidbody* body = o.GetComponentInParent<Rigidbody>();
        m.movable = body && !body->IsKinematic();
        SetShapeParam(m, r);
        out.push_back(m);
    };
    for (Component* c : Engine::Current().FindObjectsOfType<Component>()) {
        if (!c->Enabled()) continue;
        if (auto* r = dynamic_cast<MeshRenderer*>(c)) {
            add(*r);
        } else if (auto* im = dynamic_cast<InstancedMeshes*>(c)) {
            copies.push_back(im);
        } else if (auto* ps = dynamic_cast<ParticleSystem*>(c); ps && particles) {
            particles->push_back(ps);
        } else if (auto* ls = dynamic_cast<LightSource*>(c); ls && lamps) {
            const Object& o = ls->GetObject();
            lamps->push_back(LampOf(*ls, interp ? interp->DrawMatrix(o) : o.LocalToWorld()));
        }
    }
    // The copies after the single shapes, in the order the objects were met.
    for (InstancedMeshes* im : copies) {
        const Object& o = im->GetObject();
        const Rigidbody* body = o.GetComponentInParent<Rigidbody>();
        CollectCopies(*im, interp ? interp->DrawMatrix(o) : o.LocalToWorld(),
                      body && !body->IsKinematic(), out);
    }
}

void SceneRenderer::Draw(int width, int height) {
    Prepare(width, height);
    Submit();
}

void SceneRenderer::Prepare(int width, int height) {
    drawCalls_ = 0;
    instancesDrawn_ = 0;
    particlesDrawn_ = 0;
    Plan plan = LookThrough(width, height);
    CollectFrame(plan.cam);
    Sorting sorting = GroupVisible(plan);
    instanceData_.clear();
    PackOpaque(sorting, plan);
    PackShadowOnly(sorting, plan);
    PackGlass(sorting, plan);
    PlanLighting(plan);
    plan_ = std::move(plan);
}

SceneRenderer::Plan SceneRenderer::LookThrough(int width, int height) const {
    Plan plan;
    Camera* cam = Camera::Main();
    if (!cam && !Camera::AllCameras().empty()) cam = Camera::AllCameras().front();
    plan.cam = cam;
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    Mat4 proj;
    plan.camPos = Vec3(0, 2, -10);
    if (cam) {
        cam->aspect = aspect;
        plan.view = cam->ViewMatrix();
        proj = cam->ProjectionMatrix();
        plan.camPos = cam->Position();
    } else {
        plan.view = glm::lookAtLH(plan.camPos, Vec3(0, 1, 0), Vec3(0, 1, 0));
        proj = glm::perspectiveLH_NO(glm::radians(60.0f), aspect, 0.1f, 1000.0f);
    }
    plan.viewProj = proj * plan.view;
    plan.pixelsAtOne = proj[1][1] * static_cast<float>(height) * 0.5f;
    plan.frustum = Frustum::FromMatrix(plan.viewProj);
    // The shadow map covers a square of the ground ahead of the camera.
    plan.shadowHalf = 24;
    Vec3 flatFwd = cam ? cam->Rotation() * Vec3(0, 0, 1) : Vec3(0, 0, 1);
    flatFwd.y = 0;
    if (glm::length(flatFwd) < 1e-3f) flatFwd = Vec3(0, 0, 1);
    plan.shadowFocus =
        Vec3(plan.camPos.x, 0, plan.camPos.z) + glm::normalize(flatFwd) * (plan.shadowHalf * 0.55f);
    return plan;
}

void SceneRenderer::CollectFrame(const Camera* cam) {
    if (auto* interp = RenderInterpolation::Find()) interp->BeginDraw();
    instances_.clear();
    particles_.clear();
    lamps_.clear();
    if (cam) {
        CollectShapes(instances_, &particles_, &lamps_);
        if (extra_) extra_(instances_);
    }
    if (!statics_) statics_ = std::make_unique<StaticBatches>(options_.lite);
    statics_->Update(instances_, merged_);
}

SceneRenderer::Sorting SceneRenderer::GroupVisible(const Plan& plan) const {
    Sorting sorting;
    const Vec3& camPos = plan.camPos;
    for (std::size_t i = 0; i < instances_.size(); ++i) {
        const MeshInstance& m = instances_[i];
        if (merged_[i]) continue;  // drawn with the merged still geometry
        if (std::abs(glm::determinant(glm::mat3(m.world))) < 1e-12f) continue;
        const Bounds b = BoundsOf(m.world, m.primitive == Primitive::Plane);
        // A moving shape (a burst's piece flown far) smaller than a pixel across is left
        // out: it would light one pixel at most, at the full cost of an instance.
        if (m.movable &&
            glm::length(b.max - b.min) * plan.pixelsAtOne < glm::length(b.Center() - camPos)) {
            continue;
        }
        if (m.drawDistance > 0 && glm::length(b.Center() - camPos) > m.drawDistance) continue;
        const bool visible = plan.frustum.Intersects(b);
        // Transparent ones are drawn after the sky, farthest first.
        if (m.color.a < 0.999f) {
            if (visible) sorting.transparent.emplace_back(glm::length(b.Center() - camPos), &m);
            continue;
        }
        if (visible) {
            // The ground (flat shapes and anything very wide) goes last, what lies on other
            // ground first, so that what stands on it and the tracks laid over it hide it before
            // it is shaded.
            const bool ground = IsGroundShape(m, b.max - b.min);
            Sorting::Group& g =
                sorting
                    .groups[Sorting::GroupKey{ground, static_cast<int>(m.pattern), MeshKeyOf(m)}];
            g.items.emplace_back(glm::length(b.Center() - camPos), &m);
            g.bottom = std::min(g.bottom, b.min.y);
        } else if (m.castShadows &&
                   std::abs(b.Center().x - plan.shadowFocus.x) < plan.shadowHalf * 1.5f &&
                   std::abs(b.Center().z - plan.shadowFocus.z) < plan.shadowHalf * 1.5f) {
            sorting.offscreenCasters.push_back(&m);  // may still shade what is seen
        }
    }
    return sorting;
}

void SceneRenderer::PushInstance(const MeshInstance& m) {
    const std::size_t at = instanceData_.size();
    instanceData_.resize(at + kInstanceFloats);
    float* f = &instanceData_[at];
    const float* mp = glm::value_ptr(m.world);
    std::copy(mp, mp + 16, f);
    const glm::mat3 n = glm::inverseTranspose(glm::mat3(m.world));
    const float* np = glm::value_ptr(n);
    std::copy(np, np + 9, f + 16);
    PutColor(f + 25, m.color);
    PutColor(f + 29, m.secondColor);
    PutColor(f + 33, m.emissive);
    f[37] = static_cast<float>(m.pattern);
    f[38] = m.patternScale;
    f[39] = m.glossiness;
    f[40] = m.part;
}

GLint SceneRenderer::InstanceCount() const {
    return static_cast<GLint>(instanceData_.size() / kInstanceFloats);
}

void SceneRenderer::PackOpaque(Sorting& sorting, Plan& plan) {
    using Entry = std::pair<const Sorting::GroupKey*, Sorting::Group*>;
    std::vector<Entry> order;
    for (auto& [key, g] : sorting.groups)
        order.emplace_back(&key, &g);
    // What stands on the ground first; the ground laid on other ground (higher bottom) first.
    std::stable_sort(order.begin(), order.end(), [](const Entry& a, const Entry& b) {
        const bool ga = std::get<0>(*a.first), gb = std::get<0>(*b.first);
        if (ga != gb) return !ga;
        return ga && a.second->bottom > b.second->bottom;
    });
    for (auto& [key, g] : order) {
        // Shadow casters first (the shadow pass draws only those), each part near to far.
        std::sort(g->items.begin(), g->items.end(), [](const auto& a, const auto& b) {
            if (a.second->castShadows != b.second->castShadows) return a.second->castShadows;
            return a.first < b.first;
        });
        Batch b;
        b.mesh = &MeshFor(*g->items.front().second);
        b.pattern = std::get<1>(*key);
        b.first = InstanceCount();
        for (const auto& [d, m] : g->items) {
            PushInstance(*m);
            if (m->castShadows) ++b.casters;
        }
        b.count = static_cast<GLsizei>(g->items.size());
        b.ground = std::get<0>(*key);
        // The ground casts no shadow on anything worth the cost of drawing it into the map.
        if (b.ground) b.casters = 0;
        plan.batches.push_back(b);
    }
}

void SceneRenderer::PackShadowOnly(const Sorting& sorting, Plan& plan) {
    // Casters outside the view only go to the shadow map.
    std::map<std::uint64_t, std::vector<const MeshInstance*>> byMesh;
    for (const MeshInstance* m : sorting.offscreenCasters)
        byMesh[MeshKeyOf(*m)].push_back(m);
    for (auto& [key, list] : byMesh) {
        Batch b;
        b.mesh = &MeshFor(*list.front());
        b.first = InstanceCount();
        for (const MeshInstance* m : list)
            PushInstance(*m);
        b.count = 0;
        b.casters = static_cast<GLsizei>(list.size());
        plan.shadowOnly.push_back(b);
    }
}

void SceneRenderer::PackGlass(Sorting& sorting, Plan& plan) {
    auto& transparent = sorting.transparent;
    std::sort(transparent.begin(), transparent.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<Batch>& glass = plan.glass;
    for (const auto& [d, m] : transparent) {
        const GpuMesh* mesh = &MeshFor(*m);
        const int pattern = static_cast<int>(m->pattern);
        if (!glass.empty() && glass.back().mesh == mesh && glass.back().pattern == pattern) {
            ++glass.back().count;
        } else {
            glass.push_back({mesh, pattern, InstanceCount(), 1, 0});
        }
        PushInstance(*m);
    }
}

void SceneRenderer::PlanLighting(Plan& plan) {
    const SkyMaterial& sky = Sky::Current();
    plan.sunDir = glm::normalize(sky.sunDirection);
    if (options_.lite && options_.shadows && plan.cam && plan.sunDir.y > 0.05f)
        plan.contact = ContactShadows(plan.camPos, sky.fogDistance, plan.sunDir);
    if (options_.lite) plan.skyFloor = FindSkyFloor(instances_);
    plan.lamps = LampsInView(lamps_, plan.camPos, plan.frustum, LampCount());
    // The scene's programs are built with the lamps' light once it has lamps, and keep it.
    plan.lit = !lamps_.empty();
}

}  // namespace engine
