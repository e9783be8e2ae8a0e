#pragma once

#include <vector>

#include "engine/core/engine.h"

namespace engine {
class Object;
}

namespace game {

struct LevelData;
struct ShapeData;
class GameManager;

// The pieces of the "InGame" scene, laid out in code.

// The content of one level under a root named "Level<n>" (left active; the scene deactivates
// it until it is chosen): ground and geometry, obstacles, the parking spot, pickups, save
// points, hints, movers, pressure buttons with their gates, the finish line, the start object
// "StartPoint" and the start-up object that starts the level.
struct BuiltLevel {
    engine::Object* root = nullptr;
    engine::Object* start = nullptr;
};
BuiltLevel BuildLevel(const LevelData& level, engine::Object* parent = nullptr);

// One drawn piece with its collider (when solid) under parent.
engine::Object& BuildShape(const ShapeData& shape, engine::Object* parent);

// The widget trees of the level: the in-level controls, the gear lever and every page, wired to
// the level controller (fields and button actions). Returns the canvas root.
engine::Object& BuildInGameCanvas(GameManager& gm);

// The celebration effect placed at the parked vehicle.
engine::Template CelebrationEffect();

}  // namespace game
