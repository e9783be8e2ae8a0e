#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "sdk/drive/drive_settings.h"
#include "sdk/drive/vehicle_controller.h"

namespace sdk::drive::testing {

using engine::Object;
using engine::Quat;
using engine::Vec3;

using Pedals = DriveControls;

// A fresh engine with a large flat ground, run at a fixed 1/60 s frame.
class VehicleTest : public ::testing::Test {
  public:
    std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>();

    void SetUp() override { DriveSettings::Reset(); }
    void TearDown() override {
        engine.reset();
        DriveSettings::Reset();
    }

    Object& Ground(float slopeDegrees = 0) {
        Object& g = Object::Create("Ground");
        g.SetRotation(glm::angleAxis(glm::radians(slopeDegrees), Vec3(1, 0, 0)));
        // Half the box's thickness is taken off along the tilted normal, so the top face passes
        // through the origin at any slope. A positive angle makes +Z run downhill.
        g.SetPosition(g.Rotation() * Vec3(0, -0.5f, 0));
        g.AddComponent<engine::BoxCollider>().size = Vec3(4000, 1, 4000);
        return g;
    }

    VehicleController& Spawn(const VehicleSetup& setup, Vec3 pos = Vec3(0),
                             Quat rot = Quat(1, 0, 0, 0), const char* name = "Vehicle") {
        Object& o = Object::Create(name);
        o.SetPosition(pos);
        o.SetRotation(rot);
        auto& v = o.AddComponent<VehicleController>();
        v.ApplySetup(setup);
        return v;
    }

    // Frames of 1/60 s with the pedals held by a script, written every frame as the game does.
    void Drive(VehicleController& v, double seconds, Pedals p,
               const std::function<void()>& eachFrame = {}) {
        const int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) {
            v.driverInput.Set(InputSource::Scenario, p);
            engine->Frame(1.0 / 60);
            if (eachFrame) eachFrame();
        }
    }

    static float Heading(const Object& o) {
        const Vec3 f = o.Forward();
        return glm::degrees(std::atan2(f.x, f.z));  // 0 along +Z, positive to the right (+X)
    }
};

}  // namespace sdk::drive::testing
