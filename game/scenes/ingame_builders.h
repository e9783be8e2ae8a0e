#pragma once

#include <vector>

#include "engine/core/engine.h"

namespace engine {
class Object;
}

namespace game {

struct LevelData;
struct RideData;
struct ShapeData;
class GameManager;
class RunDirector;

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

// A level's relief under its ground object: the height field drawn and collided with, and the
// course surfaces laid on it (nothing for a level without terrain).
void BuildTerrain(const LevelData& level, engine::Object& ground);

// A level's plants, rocks, fences and kerbs under its root, in an object "Detail": those nothing
// collides with as copies of their kind's shapes (every other one with the light graphics),
// the others an object an item with its collider, tagged "Obstacle" when they are.
void BuildDetail(const LevelData& level, engine::Object& root);

// One drawn piece with its collider (when solid) under parent.
engine::Object& BuildShape(const ShapeData& shape, engine::Object* parent);

// The widget trees of the level: the in-level controls, the gear lever and every page, wired to
// the level controller (fields and button actions). Returns the canvas root.
engine::Object& BuildInGameCanvas(GameManager& gm);

// A level's ride under its root, in an object "Ride": the tracks with their rails, the carts and,
// when it has sliders, the "SpeedControl" (its sliders are set by BuildRideHuds).
void BuildRide(const RideData& ride, engine::Object& root);
// The speed sliders of every level with a ride, on the canvas, each shown with its level.
void BuildRideHuds(GameManager& gm, engine::Object& canvas);

// The driving panel under the HUD: pedals, steering buttons and wheel, handbrake, boost, the
// steering-mode and camera buttons, and the level's engine and brake sounds.
void BuildDrivingPanel(engine::Object& hud, GameManager& gm);

// The level-complete page's records line, new-record badge and replay button, and the bar
// of the replay, wired to the run director.
void BuildRunParts(engine::Object& canvas, GameManager& gm, RunDirector& runs);

// The driving aids over the HUD (the parking sensors and the bay guide), after the gear lever.
void BuildParkingAids(engine::Object& hud);

// The small map of the level on the HUD, shown with the timer (game/play/course_map.h).
void BuildCourseMap(engine::Object& hud, engine::Object& timer);

// The celebration effect placed at the parked vehicle.
engine::Template CelebrationEffect();

}  // namespace game
