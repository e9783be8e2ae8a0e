// A level's plan from above: the frame that fits it into a picture (turned so that the start faces
// up) and what is painted where, on small levels made here and on every shipped level file.
#include "content/art/course_plan.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <string>

#include "content/art/level_pictures.h"
#include "content/level_data.h"
#include "engine/render/icon_painter.h"

namespace game {
namespace {

using engine::Vec2;
using engine::Vec3;

// A level on a 60 m by 100 m course whose start faces `yaw`; `extra` more fields.
LevelData Level(float yaw, const std::string& extra = "") {
    const std::string text = R"({"title": "T", "start": {"position": [0, 0, 0], "yaw": )" +
                             std::to_string(yaw) + R"(},
        "boundary": {"min": [-30, -10], "max": [30, 90]},
        "ground": [{"shape": "box", "position": [0, -0.5, 40], "size": [60, 1, 100], "color": "#336633"}],
        "parking": {"position": [20, 0, 70], "yaw": 90},
        "solution": {"points": [[0, 0], [0, 40], [20, 70]]})" +
                             extra + "}";
    std::string error;
    const std::optional<LevelData> level = ParseLevel(text, "level_05.json", error);
    EXPECT_TRUE(level) << error;
    return level.value_or(LevelData{});
}

// The pixel at a place of the picture (shares of it, (0, 0) its bottom left), premultiplied.
struct Pixel {
    float r, g, b, a;
};
Pixel At(const engine::IconPainter& p, Vec2 share) {
    const int x =
        std::clamp(static_cast<int>(share.x * static_cast<float>(p.Width())), 0, p.Width() - 1);
    const int y = std::clamp(static_cast<int>((1 - share.y) * static_cast<float>(p.Height())), 0,
                             p.Height() - 1);
    const auto& px = p.Pixels();
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(p.Width()) +
                           static_cast<std::size_t>(x)) *
                          4;
    return {px[i] / 255.0f, px[i + 1] / 255.0f, px[i + 2] / 255.0f, px[i + 3] / 255.0f};
}
bool IsBay(const Pixel& p) {
    const engine::Color bay = kPlanBayColour;
    return std::abs(p.r - bay.r) < 0.08f && std::abs(p.g - bay.g) < 0.08f &&
           std::abs(p.b - bay.b) < 0.12f && p.a > 0.95f;
}
bool IsRoute(const Pixel& p) {
    return p.r > 0.8f && p.g > 0.8f && p.b > 0.8f;
}

TEST(PlanFrame, TurnsTheStartUpAndHoldsTheWholeCourse) {
    const struct {
        float yaw;
        int turns;
    } cases[] = {{0, 0}, {90, 1}, {180, 2}, {-90, 3}, {270, 3}, {40, 0}, {50, 1}, {-135, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE("start yaw " + std::to_string(c.yaw));
        const LevelData level = Level(c.yaw);
        for (const float aspect : {1.0f, 2.0f, 0.5f}) {
            const PlanFrame f = PlanFrame::Of(level, aspect);
            EXPECT_EQ(f.QuarterTurns(), c.turns);
            EXPECT_NEAR(f.Metres().x / f.Metres().y, aspect, 1e-4f);
            // The start's heading, rounded to a quarter turn, points up.
            const float a = glm::radians(static_cast<float>(c.turns) * 90);
            const Vec2 up = f.Direction({std::sin(a), 0, std::cos(a)});
            EXPECT_NEAR(up.x, 0, 1e-4f);
            EXPECT_NEAR(up.y, 1, 1e-4f);
            // The boundary's corners, the route and the bay lie inside, and Share and World
            // undo each other.
            for (const Vec3 p :
                 {Vec3(-30, 0, -10), Vec3(30, 0, 90), Vec3(0, 0, 40), level.parking.position}) {
                const Vec2 s = f.Share(p);
                EXPECT_TRUE(s.x > 0 && s.x < 1 && s.y > 0 && s.y < 1) << p.x << ", " << p.z;
                const Vec2 back = f.World(s);
                EXPECT_NEAR(back.x, p.x, 1e-3f);
                EXPECT_NEAR(back.y, p.z, 1e-3f);
            }
        }
    }
}

TEST(PlanFrame, PutsRightAndForwardWhereThePlayerSeesThem) {
    // Facing +Z: +X is to the right and +Z up. Facing +X: +Z is to the left.
    const PlanFrame ahead = PlanFrame::Of(Level(0), 1);
    EXPECT_GT(ahead.Share({10, 0, 0}).x, ahead.Share({0, 0, 0}).x);
    EXPECT_GT(ahead.Share({0, 0, 10}).y, ahead.Share({0, 0, 0}).y);
    const PlanFrame right = PlanFrame::Of(Level(90), 1);
    EXPECT_GT(right.Share({10, 0, 0}).y, right.Share({0, 0, 0}).y);
    EXPECT_LT(right.Share({0, 0, 10}).x, right.Share({0, 0, 0}).x);
}

TEST(PlanFrame, ASmallYardIsNotBlownUp) {
    std::string error;
    const auto yard = ParseLevel(R"({"title": "T", "start": {"position": [0, 0, 0]},
        "ground": [{"shape": "box", "position": [0, -0.5, 0], "size": [10, 1, 10], "color": "#336633"}],
        "parking": {"position": [0, 0, 6]}, "solution": {"points": [[0, 0], [0, 6]]}})",
                                 "level_02.json", error);
    ASSERT_TRUE(yard) << error;
    EXPECT_GE(PlanFrame::Of(*yard, 1).Metres().x, 60);
}

// Every level that ships: its bay is painted where the frame puts the bay, its route where it
// runs, and the picture's corners are left clear for the card or the panel behind it.
TEST(PlanPainting, TheBayAndTheRouteAreWhereTheFrameSaysOnEveryShippedLevel) {
    const LevelLibrary& levels = LevelLibrary::Get();
    ASSERT_FALSE(levels.All().empty());
    for (const LevelData& level : levels.All()) {
        SCOPED_TRACE(level.file);
        for (const PlanLook look : {PlanLook::Map, PlanLook::Card}) {
            SCOPED_TRACE(look == PlanLook::Map ? "the map" : "a card");
            const int size = look == PlanLook::Map ? 256 : 128;
            engine::IconPainter p(size, size);
            const PlanFrame f = PlanFrame::Of(level, p.Aspect());
            PaintPlan(level, f, look, p);
            if (look == PlanLook::Map) {
                EXPECT_TRUE(IsBay(At(p, f.Share(level.parking.position)))) << "no bay at the bay";
            }
            // Half-way along a leg of the route, the one furthest from the card's badges at the
            // start and the bay.
            Vec3 mid{0};
            float clearance = -1;
            for (std::size_t i = 1; i < level.solution.size(); ++i) {
                const Vec3 m = (level.solution[i - 1].position + level.solution[i].position) * 0.5f;
                const float d = std::min(glm::length(f.Share(m) - f.Share(level.startPosition)),
                                         glm::length(f.Share(m) - f.Share(level.parking.position)));
                if (d > clearance) {
                    clearance = d;
                    mid = m;
                }
            }
            EXPECT_TRUE(IsRoute(At(p, f.Share(mid)))) << "no route half-way along it";
            EXPECT_EQ(At(p, {0.001f, 0.001f}).a, 0) << "a corner is painted";
        }
    }
}

// The relief is lit from the top left of the picture: a hill's upper-left flank shows lighter
// than its lower-right one, whichever way the plan is turned.
TEST(PlanPainting, AHillIsLitFromTheTopLeft) {
    const std::string hill =
        R"(, "terrain": {"hills": [{"at": [-12, 20], "radius": 10, "height": 6}]})";
    for (const float yaw : {0.0f, 90.0f}) {
        SCOPED_TRACE("start yaw " + std::to_string(yaw));
        LevelData level = Level(yaw, hill);
        ASSERT_TRUE(level.terrain);
        level.ground.clear();  // the bare ground
        engine::IconPainter p(256, 256);
        const PlanFrame f = PlanFrame::Of(level, 1);
        PaintPlan(level, f, PlanLook::Map, p);
        const Vec2 top = f.Share({-12, 0, 20});
        const float reach = 5 / f.Metres().x;  // 5 m in shares of the picture
        const Pixel lit = At(p, top + Vec2(-reach, reach));
        const Pixel shaded = At(p, top + Vec2(reach, -reach));
        EXPECT_GT(lit.g, shaded.g + 0.05f);
    }
}

// Each card's picture is its own level's plan, and the map's is the plan of the level it was given.
TEST(LevelPictures, EachPicturePaintsItsOwnLevel) {
    auto painted = [](const char* name) {
        engine::IconPainter p(128, 128);
        for (const engine::PictureDef& d : LevelPictureDefs())
            if (std::string(d.name) == name) d.paint(p);
        return p.Pixels();
    };
    auto plan = [](const LevelData& level, PlanLook look) {
        engine::IconPainter p(128, 128);
        PaintPlan(level, PlanFrame::Of(level, 1), look, p);
        return p.Pixels();
    };
    for (const LevelData& level : LevelLibrary::Get().All()) {
        if (level.number > kLevelPlanPictures) continue;
        EXPECT_EQ(painted(LevelPlanPicture(level.number).c_str()), plan(level, PlanLook::Card))
            << level.file;
    }
    EXPECT_EQ(LevelPlanPicture(0), "");
    EXPECT_EQ(LevelPlanPicture(kLevelPlanPictures + 1), "");
    const LevelData& two = *LevelLibrary::Get().Level(2);
    ShowLevelOnMap(two);
    EXPECT_EQ(painted(kCourseMapPicture), plan(two, PlanLook::Map));
}

}  // namespace
}  // namespace game
