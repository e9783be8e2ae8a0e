// A model that drives along a recorded run: the ghost and the replay's vehicle.
#include "game/play/run_playback.h"

#include <algorithm>
#include <cmath>

#include "content/vehicle_catalogue.h"
#include "engine/core/object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_interpolation.h"
#include "game/vehicle/motion_wheels.h"
#include "game/vehicle/vehicle_factory.h"

namespace game {

// The pointer reaches into the run's own pose list, so it is good only while that record lives. A
// step at or past the end gives null, which Show and Update take as nothing to do.
const RunPose* RunPlayback::PoseAt(std::size_t step) const {
    if (!run || step >= run->poses.size()) return nullptr;
    return &run->poses[step];
}

void RunPlayback::Show(std::size_t step) {
    const RunPose* pose = PoseAt(step);
    if (!pose) return;
    shown_ = step;
    GetObject().SetPosition(pose->position);
    GetObject().SetRotation(pose->rotation);
}

void RunPlayback::Advance() {
    if (!run || run->poses.empty()) return;
    if (fresh_) {
        fresh_ = false;  // the first step shows the first pose
    } else if (!paused) {
        // The cursor keeps fractions and Show gets the whole part: at speed 0.5 successive calls
        // show steps 0, 0, 1, 1, 2. A negative speed counts as 0, so the run never plays
        // backwards.
        cursor_ += std::max(speed, 0.0);
    }
    const auto last = static_cast<double>(run->poses.size() - 1);
    cursor_ = std::min(cursor_, last);
    Show(static_cast<std::size_t>(cursor_));
}

void RunPlayback::Rewind() {
    cursor_ = 0;
    fresh_ = true;
    Show(0);
}

// The test of fresh_ matters for a run of one pose: its cursor stands at the last step from the
// start, yet the run is finished only after the first Advance. A missing or empty run is finished
// at once.
bool RunPlayback::Finished() const {
    return !run || run->poses.empty() ||
           (!fresh_ && cursor_ >= static_cast<double>(run->poses.size() - 1));
}

std::size_t RunPlayback::Step() const {
    return shown_;
}

float RunPlayback::Progress() const {
    if (!run || run->poses.size() < 2) return 1;
    return std::clamp(static_cast<float>(shown_) / static_cast<float>(run->poses.size() - 1), 0.f,
                      1.f);
}

void RunPlayback::Update() {
    // Only a window draws between steps; headless runs keep the exact recorded pose. The drawn
    // pose lags a step behind, between the last two, as the simulated vehicles are drawn.
    if (!engine::RenderInterpolation::Find() || !run || run->poses.empty()) return;
    const double moving = paused || Finished() ? 0 : std::max(speed, 0.0);
    const double alpha = engine::RenderInterpolation::Alpha();
    // With step 10 shown, speed 2 and alpha 0.25 this gives 10 - 2 * 0.75 = 8.5, halfway between
    // poses 8 and 9. Paused or finished, `moving` is 0 and the shown pose stays put.
    const double at = std::max(0.0, static_cast<double>(shown_) - moving * (1 - alpha));
    const auto base = static_cast<std::size_t>(at);
    const RunPose* from = PoseAt(base);
    const RunPose* to = PoseAt(std::min(base + 1, run->poses.size() - 1));
    if (!from || !to) return;
    const float t = static_cast<float>(at - static_cast<double>(base));
    GetObject().SetPosition(glm::mix(from->position, to->position, t));
    GetObject().SetRotation(glm::slerp(from->rotation, to->rotation, t));
}

RunPlayback& CreateRunModel(const char* name, const VehicleEntry* entry,
                            std::shared_ptr<const RunRecord> run, bool ghost) {
    engine::Object& root = engine::Object::Create(name);
    if (entry) {
        // The run holds no wheels: they turn with the model's own motion.
        auto& wheels = root.AddComponent<MotionWheels>();
        BuildVehicleModel(root, *entry, &wheels.wheels);
        wheels.radius = entry->setup.wheelRadius;
        wheels.wheelbase = entry->setup.wheelbase;
        wheels.maxSteerAngle = entry->setup.maxSteerAngle;
    } else {
        auto& box = engine::Object::Create("Look", &root).AddComponent<engine::MeshRenderer>();
        box.size = {1.8f, 1.4f, 4};
        box.offset = {0, 0.9f, 0};
    }
    if (ghost) {
        // This has to come after the model is built, or the parts made above would keep their
        // solid look.
        for (engine::MeshRenderer* m : root.GetComponentsInChildren<engine::MeshRenderer>(true)) {
            m->color = engine::Color{0.75f, 0.9f, 1, 0.38f};
            m->secondColor = m->color;
            m->emissive = engine::Color{0.3f, 0.6f, 1, 0.35f};
            m->castShadows = false;
            m->pattern = engine::Pattern::Plain;
        }
    }
    auto& playback = root.AddComponent<RunPlayback>();
    playback.run = std::move(run);
    // Rewind must follow the assignment of the run: without poses Show does nothing, and the model
    // would wait at the root's starting place until the first Advance.
    playback.Rewind();
    return playback;
}

}  // namespace game
