// The courses of the shipped levels, seen from above: the solution path stays inside the
// fenced course and clear of every obstacle by half the widest vehicle, and every bay holds the
// longest and widest vehicle of the catalogue with room to spare; the detail a vehicle meets
// stands clear of the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "content/level_data.h"
#include "content/vehicle_catalogue.h"

namespace game {
namespace {

using engine::Vec2;

constexpr float kSpare = 0.4f;  // room on each side and end of a bay

struct VehicleExtent {
    float width = 0;
    float length = 0;
};

VehicleExtent LargestVehicle() {
    VehicleExtent e;
    const VehicleCatalogue& cat = VehicleCatalogue::Get();
    for (int mode = 1; mode <= 2; ++mode) {
        for (const VehicleEntry& v : cat.Set(mode)) {
            e.width = std::max(e.width, v.setup.bodySize.x);
            e.length = std::max(e.length, v.setup.bodySize.z);
        }
    }
    return e;
}

// A footprint on the ground: a turned rectangle, or a circle for upright round shapes.
struct Footprint {
    Vec2 centre{0};
    Vec2 half{0};  // half sizes along the piece's own x and z
    float yaw = 0;
    bool round = false;
};

Footprint FootprintOf(const ShapeData& s) {
    Footprint f;
    f.centre = {s.position.x, s.position.z};
    f.yaw = s.rotation.y;
    const bool upright = s.axis == engine::Axis::Y;
    switch (s.primitive) {
        case engine::Primitive::Cylinder:
        case engine::Primitive::Cone:
        case engine::Primitive::Capsule:
        case engine::Primitive::Sphere:
            if (upright || s.primitive == engine::Primitive::Sphere) {
                f.round = true;
                f.half = Vec2(0.5f * std::max(s.size.x, s.size.z));
                return f;
            }
            break;
        default:
            break;
    }
    f.half = {0.5f * s.size.x, 0.5f * s.size.z};
    if (s.primitive == engine::Primitive::Box || s.primitive == engine::Primitive::Wedge ||
        s.primitive == engine::Primitive::Plane) {
        return f;
    }
    // A round shape lying down: its length (size y) runs along the axis it is turned onto.
    if (s.axis == engine::Axis::X) f.half = {0.5f * s.size.y, 0.5f * s.size.z};
    if (s.axis == engine::Axis::Z) f.half = {0.5f * s.size.x, 0.5f * s.size.y};
    return f;
}

// Distance from p to the footprint (0 inside).
float Distance(const Footprint& f, Vec2 p) {
    const Vec2 d = p - f.centre;
    if (f.round) return std::max(0.0f, glm::length(d) - f.half.x);
    const float c = std::cos(glm::radians(f.yaw)), s = std::sin(glm::radians(f.yaw));
    // Into the piece's own axes (a yaw turns its +z towards +x).
    const Vec2 local{c * d.x - s * d.y, s * d.x + c * d.y};
    const Vec2 out = glm::max(glm::abs(local) - f.half, Vec2(0));
    return glm::length(out);
}

// The path as points a quarter metre apart; a ride (from a ride stop to the next point) is the
// cart's, not the path's.
std::vector<Vec2> PathSamples(const LevelData& l) {
    std::vector<Vec2> pts;
    for (std::size_t i = 1; i < l.solution.size(); ++i) {
        const bool ridden =
            std::any_of(l.rideSteps.begin(), l.rideSteps.end(),
                        [&](const RideStepData& r) { return r.at + 1 == static_cast<int>(i); });
        if (ridden) continue;
        const Vec2 a{l.solution[i - 1].position.x, l.solution[i - 1].position.z};
        const Vec2 b{l.solution[i].position.x, l.solution[i].position.z};
        const int n = std::max(1, static_cast<int>(glm::length(b - a) / 0.25f));
        for (int k = 0; k <= n; ++k)
            pts.push_back(glm::mix(a, b, static_cast<float>(k) / n));
    }
    return pts;
}

// The fenced course: the level's boundary, or for a level that names none the extent of its
// largest ground piece (the field).
BoundaryData CourseOf(const LevelData& l) {
    if (l.boundary) return *l.boundary;
    const ShapeData* field = &l.ground.front();
    for (const ShapeData& s : l.ground) {
        if (s.size.x * s.size.z > field->size.x * field->size.z) field = &s;
    }
    return {{field->position.x - field->size.x / 2, field->position.z - field->size.z / 2},
            {field->position.x + field->size.x / 2, field->position.z + field->size.z / 2}};
}

// The shipped levels and the test levels with relief.
std::vector<const LevelData*> CourseLevels() {
    static const LevelLibrary relief =
        LevelLibrary::Load(std::filesystem::path(TRAILPARK_SOURCE_DIR) / "tests" / "levels");
    std::vector<const LevelData*> out;
    for (const LevelLibrary* lib : {&LevelLibrary::Get(), &relief}) {
        EXPECT_TRUE(lib->Errors().empty()) << lib->Errors().front();
        for (const LevelData& l : lib->All())
            out.push_back(&l);
    }
    return out;
}

TEST(LevelCourses, ThePathStaysInsideTheCourseAndClearOfObstacles) {
    const VehicleExtent big = LargestVehicle();
    ASSERT_GT(big.width, 2.0f);
    const float clearance = big.width / 2 + 0.15f;
    for (const LevelData* level : CourseLevels()) {
        const LevelData& l = *level;
        SCOPED_TRACE(l.file);
        const BoundaryData course = CourseOf(l);
        std::vector<Footprint> obstacles;
        std::vector<const ShapeData*> inTheWay;
        // An obstacle whose top lies below the ground (a river a ride crosses) is not in the way
        // of a vehicle on the ground or on a cart's deck.
        for (const ShapeData& s : l.obstacles) {
            if (s.position.y + 0.5f * s.size.y < -0.5f) continue;
            obstacles.push_back(FootprintOf(s));
            inTheWay.push_back(&s);
        }
        float worstObstacle = 1e9f, worstEdge = 1e9f;
        std::string nearest;
        for (const Vec2 p : PathSamples(l)) {
            worstEdge = std::min({worstEdge, p.x - course.min.x, course.max.x - p.x,
                                  p.y - course.min.y, course.max.y - p.y});
            for (std::size_t i = 0; i < obstacles.size(); ++i) {
                const float d = Distance(obstacles[i], p);
                if (d < worstObstacle) {
                    worstObstacle = d;
                    nearest = inTheWay[i]->name;
                }
            }
        }
        EXPECT_GE(worstEdge, big.length / 2) << "the path comes near the course boundary";
        EXPECT_GE(worstObstacle, clearance) << "the path passes close to " << nearest;
    }
}

TEST(LevelCourses, EveryBayHoldsTheLargestVehicleWithRoomToSpare) {
    const VehicleExtent big = LargestVehicle();
    for (const LevelData* level : CourseLevels()) {
        const LevelData& l = *level;
        SCOPED_TRACE(l.file);
        EXPECT_GE(l.parking.size.x, big.width + 2 * kSpare);
        EXPECT_GE(l.parking.size.y, big.length + 2 * kSpare);
        // The room the largest vehicle needs, in the middle of the bay, is free of obstacles.
        Footprint room;
        room.centre = {l.parking.position.x, l.parking.position.z};
        room.half = {big.width / 2 + kSpare, big.length / 2 + kSpare};
        room.yaw = l.parking.yaw;
        for (const ShapeData& s : l.obstacles) {
            const Footprint f = FootprintOf(s);
            // Nearest point of the obstacle's outline to the room: sample the outline.
            bool overlaps = Distance(room, f.centre) <= (f.round ? f.half.x : 0.0f);
            if (!f.round) {
                const float c = std::cos(glm::radians(f.yaw)), sn = std::sin(glm::radians(f.yaw));
                for (int i = 0; i <= 8 && !overlaps; ++i) {
                    for (int j = 0; j <= 8 && !overlaps; ++j) {
                        const Vec2 local{f.half.x * (i / 4.0f - 1), f.half.y * (j / 4.0f - 1)};
                        const Vec2 p = f.centre + Vec2(c * local.x + sn * local.y,
                                                       -sn * local.x + c * local.y);
                        overlaps = Distance(room, p) <= 0;
                    }
                }
            }
            EXPECT_FALSE(overlaps) << s.name << " stands in the bay";
        }
    }
}

// Detail that a vehicle meets (an obstacle is a crash, a solid plant a wall) stands well clear
// of the path, of the bay with room for the largest vehicle to swing into it and of the start.
TEST(LevelCourses, DetailWithAColliderStandsClearOfThePathTheBayAndTheStart) {
    const VehicleExtent big = LargestVehicle();
    const float pathClearance = big.width / 2 + 1.5f;
    for (const LevelData* level : CourseLevels()) {
        const LevelData& l = *level;
        SCOPED_TRACE(l.file);
        const std::vector<Vec2> path = PathSamples(l);
        Footprint bay;
        bay.centre = {l.parking.position.x, l.parking.position.z};
        bay.half = l.parking.size * 0.5f;
        bay.yaw = l.parking.yaw;
        const Vec2 start{l.startPosition.x, l.startPosition.z};
        for (const DetailGroupData& g : l.detail) {
            if (g.collider == DetailCollider::None) continue;
            for (const DetailItem& item : g.items) {
                // A point's disc, or a run's line sampled every half metre.
                const float r = DetailRadius(g.kind) * item.scale;
                std::vector<Vec2> points{{item.position.x, item.position.z}};
                if (IsDetailRun(g.kind)) {
                    const Vec2 dir{std::sin(glm::radians(item.yaw)),
                                   std::cos(glm::radians(item.yaw))};
                    for (float s = -item.length / 2; s <= item.length / 2; s += 0.5f)
                        points.push_back(points.front() + dir * s);
                }
                for (const Vec2 p : points) {
                    float nearest = 1e9f;
                    for (const Vec2 q : path)
                        nearest = std::min(nearest, glm::length(p - q));
                    EXPECT_GE(nearest - r, pathClearance)
                        << "near the path at " << p.x << ", " << p.y;
                    EXPECT_GE(Distance(bay, p) - r, big.length)
                        << "near the bay at " << p.x << ", " << p.y;
                    EXPECT_GE(glm::length(p - start) - r, big.length) << "near the start";
                }
            }
        }
    }
}

// On relief the bay is a plane a vehicle stands still on, and every vehicle can climb the path.
TEST(LevelCourses, OnReliefTheBayLiesOnAGentlePlaneAndThePathClimbsGently) {
    constexpr float kBaySlope = 6, kPathSlope = 14;  // degrees
    const VehicleExtent big = LargestVehicle();
    int withRelief = 0;
    for (const LevelData* level : CourseLevels()) {
        const LevelData& l = *level;
        if (!l.terrain) continue;
        SCOPED_TRACE(l.file);
        ++withRelief;
        const engine::HeightGrid& g = *l.terrain->heights;
        const ParkingSpotData& bay = l.parking;
        EXPECT_LE(glm::degrees(std::acos(bay.up.y)), kBaySlope);
        // The ground under the largest vehicle's place in the bay is the bay's plane: no hump
        // lifts a wheel off it.
        const float c = std::cos(glm::radians(bay.yaw)), sn = std::sin(glm::radians(bay.yaw));
        for (float dx = -big.width / 2; dx <= big.width / 2; dx += big.width / 4) {
            for (float dz = -big.length / 2; dz <= big.length / 2; dz += big.length / 8) {
                const float x = bay.position.x + c * dx + sn * dz;
                const float z = bay.position.z - sn * dx + c * dz;
                const engine::Vec3 p(x, g.HeightAt(x, z), z);
                EXPECT_NEAR(glm::dot(p - bay.position, bay.up), 0, 0.02f) << dx << ", " << dz;
            }
        }
        // Slopes along the path, over a wheelbase.
        for (std::size_t i = 1; i < l.solution.size(); ++i) {
            const Vec2 a{l.solution[i - 1].position.x, l.solution[i - 1].position.z};
            const Vec2 b{l.solution[i].position.x, l.solution[i].position.z};
            const float len = glm::length(b - a);
            if (len < 1e-3f) continue;
            const Vec2 u = (b - a) / len;
            for (float s = 0; s <= len; s += 1) {
                const Vec2 p = a + u * s, q = p + u * 3.0f;
                const float rise = g.HeightAt(q.x, q.y) - g.HeightAt(p.x, p.y);
                EXPECT_LE(glm::degrees(std::atan(std::abs(rise) / 3)), kPathSlope)
                    << "at " << p.x << ", " << p.y;
            }
        }
    }
    EXPECT_GE(withRelief, 2) << "the test levels with relief are checked";
}

TEST(LevelCourses, FootprintsMeasureTurnedPiecesInTheirOwnAxes) {
    ShapeData wall;
    wall.size = {0.5f, 1, 10};   // a long wall along z ...
    wall.rotation = {0, 90, 0};  // ... turned to run along x
    const Footprint f = FootprintOf(wall);
    EXPECT_NEAR(Distance(f, {4.5f, 0}), 0, 1e-4);
    EXPECT_NEAR(Distance(f, {0, 1.25f}), 1.0f, 1e-4);
    ShapeData cone;
    cone.primitive = engine::Primitive::Cone;
    cone.position = {3, 0, 0};
    cone.size = {1, 1, 1};
    EXPECT_NEAR(Distance(FootprintOf(cone), {0, 0}), 2.5f, 1e-4);
    ShapeData log;  // a log lying along z, 4 m long
    log.primitive = engine::Primitive::Cylinder;
    log.axis = engine::Axis::Z;
    log.size = {1, 4, 1};
    EXPECT_NEAR(Distance(FootprintOf(log), {0, 3}), 1.0f, 1e-4);
    EXPECT_NEAR(Distance(FootprintOf(log), {2, 0}), 1.5f, 1e-4);
}

}  // namespace
}  // namespace game
