/*
 * Gives the physics tests a fresh engine, helpers that build simple scenes, and a log of the
 * callbacks received. A test places objects, calls Listen on those it wants to hear from, and
 * advances time with Steps or Seconds. The logs write into one list in the fixture, so lines from
 * different objects keep their order of arrival.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/colliders.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine::testing {

// Writes every physics callback it receives as "<own object> <event> <other object>".
class EventLog : public Component {
  public:
    // May stay null; collisions are then still recorded, but no lines.
    std::vector<std::string>* lines = nullptr;
    std::vector<Collision> collisions;

    void OnTriggerEnter(Collider& o) override { Add("enter", o); }
    void OnTriggerStay(Collider& o) override { Add("stay", o); }
    void OnTriggerExit(Collider& o) override { Add("exit", o); }
    void OnCollisionEnter(Collision& c) override {
        // Copied, so tests can read the contact after the callback has returned.
        collisions.push_back(c);
        Add("contact", *c.collider);
    }

  private:
    void Add(const char* what, Collider& o) {
        if (lines) lines->push_back(GetObject().name + " " + what + " " + o.GetObject().name);
    }
};

// A fresh engine per test, stepped one physics step (0.02 s) per frame.
class PhysicsTest : public ::testing::Test {
  protected:
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    std::vector<std::string> lines;

    PhysicsWorld& World() { return PhysicsWorld::Get(); }

    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            engine->Frame(0.02);
    }
    // Adding 0.5 before the cast rounds to the nearest step: a quotient a hair under 15 for 0.3 s
    // still gives 15.
    void Seconds(double s) { Steps(static_cast<int>(s / 0.02 + 0.5)); }

    Object& Ground(float top = 0, const char* name = "Ground") {
        Object& g = Object::Create(name);
        // The box is 1 thick, so its centre lies half a metre below the surface asked for.
        g.SetPosition(Vec3(0, top - 0.5f, 0));
        auto& box = g.AddComponent<BoxCollider>();
        box.size = Vec3(200, 1, 200);
        return g;
    }

    Object& StaticBox(const char* name, Vec3 pos, Vec3 size, bool trigger = false) {
        Object& o = Object::Create(name);
        o.SetPosition(pos);
        auto& box = o.AddComponent<BoxCollider>();
        box.size = size;
        box.isTrigger = trigger;
        return o;
    }

    Object& BodyBox(const char* name, Vec3 pos, Vec3 size = Vec3(1), float mass = 1) {
        Object& o = Object::Create(name);
        o.SetPosition(pos);
        o.AddComponent<Rigidbody>().SetMass(mass);
        o.AddComponent<BoxCollider>().size = size;
        return o;
    }

    EventLog& Listen(Object& o) {
        auto& l = o.AddComponent<EventLog>();
        l.lines = &lines;
        return l;
    }

    // Compares whole lines, so both names and the event must match exactly.
    std::size_t Count(const std::string& line) const {
        return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
    }
};

}  // namespace engine::testing
