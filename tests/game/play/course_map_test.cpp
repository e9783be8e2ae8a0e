// The HUD's small map: its vehicle mark follows the vehicle over the picture painted for the level,
// its bay mark stands on the painted bay, its way mark points along the route, and it shows only
// with its setting and the other in-level controls.
#include "game/play/course_map.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "app/aids_subsystem.h"
#include "app/state_dump.h"
#include "content/art/level_pictures.h"
#include "engine/render/icon_painter.h"
#include "engine/ui/rect_transform.h"
#include "game/play/autopilot.h"
#include "game/progress/game_settings.h"
#include "tests/game/play/ingame_fixture.h"

namespace game {
namespace {

using engine::Vec2;
using engine::Vec3;

class CourseMapTest : public InGameFixture {
  protected:
    CourseMap& Map() { return *engine.FindObjectOfType<CourseMap>(true); }
    engine::Object& Find(const char* name) { return *engine.FindObject(name, true); }
    // Where a mark stands on the picture as its layout places it, in shares of the picture.
    Vec2 ShareOf(const char* mark) {
        const Vec2 size = Find("MapPicture").GetComponent<engine::RectTransform>()->sizeDelta;
        return Find(mark).GetComponent<engine::RectTransform>()->anchoredPosition / size + 0.5f;
    }
    // The way a mark points on the picture (y up), from its turn.
    Vec2 Pointing(const char* mark) {
        const float a = glm::radians(Find(mark).LocalEulerAngles().z);
        return {-std::sin(a), std::cos(a)};
    }
    // The map's picture as the game paints it when it is next drawn.
    engine::IconPainter Painted() {
        engine::IconPainter p(256, 256);
        for (const engine::PictureDef& d : LevelPictureDefs())
            if (std::strcmp(d.name, kCourseMapPicture) == 0) d.paint(p);
        return p;
    }
    static std::array<float, 4> PixelAt(const engine::IconPainter& p, Vec2 share) {
        const int x = std::clamp(static_cast<int>(share.x * 256), 0, 255);
        const int y = std::clamp(static_cast<int>((1 - share.y) * 256), 0, 255);
        const std::size_t i = (static_cast<std::size_t>(y) * 256 + static_cast<std::size_t>(x)) * 4;
        const auto& px = p.Pixels();
        return {px[i] / 255.0f, px[i + 1] / 255.0f, px[i + 2] / 255.0f, px[i + 3] / 255.0f};
    }
};

TEST_F(CourseMapTest, TheVehicleMarkFollowsTheVehicleAndTheBayMarkIsTheBay) {
    Load(1);
    Frames(1);
    const LevelData& level = *LevelLibrary::Get().Level(1);
    const PlanFrame frame = PlanFrame::Of(level, 1);
    ASSERT_TRUE(Map().shown);
    EXPECT_EQ(Map().level, 1);
    const Vec2 start = ShareOf("MapVehicle");

    // The bay mark stands on the level's parking spot, where the picture has its bay.
    const Vec3 spot = gm->Levels[1]->Find("ParkingSpot")->Position();
    const Vec2 bay = ShareOf("MapBay");
    EXPECT_NEAR(bay.x, frame.Share(spot).x, 1e-4f);
    EXPECT_NEAR(bay.y, frame.Share(spot).y, 1e-4f);
    const engine::IconPainter picture = Painted();
    const auto bayPixel = PixelAt(picture, bay);
    EXPECT_GT(bayPixel[0], 0.9f);
    EXPECT_GT(bayPixel[1], 0.7f);
    EXPECT_LT(bayPixel[2], 0.3f) << "the bay's yellow";
    const auto startPixel = PixelAt(picture, start);
    EXPECT_GT(startPixel[2], 0.8f) << "the vehicle starts on the route's pale line";

    // Driven along the route to the bay, the mark keeps to the vehicle's place and heading.
    std::vector<Vec3> route;
    for (const WaypointData& w : level.solution)
        route.push_back(w.position);
    auto& pilot = gm->player->AddComponent<Autopilot>();
    pilot.FollowSolution(level);
    int checked = 0;
    float furthest = 0;
    for (int frameNo = 0; frameNo < 60 * 120 && !pilot.Done(); ++frameNo) {
        Frames(1);
        if (frameNo % 20 != 0) continue;
        const engine::Object& car = *gm->player;
        const Vec2 want = frame.Share(car.Position());
        const Vec2 mark = ShareOf("MapVehicle");
        ASSERT_NEAR(mark.x, want.x, 1e-3f) << "frame " << frameNo;
        ASSERT_NEAR(mark.y, want.y, 1e-3f) << "frame " << frameNo;
        const Vec2 heading = frame.Direction(car.Rotation() * Vec3(0, 0, 1));
        ASSERT_GT(glm::dot(Pointing("MapVehicle"), heading), 0.999f) << "frame " << frameNo;
        if (Map().wayShown) {
            // Towards the point of the route a little further on.
            const Vec3 ahead = CourseMap::AheadOnRoute(route, car.Position(), CourseMap::kWayAhead);
            ASSERT_GT(glm::dot(Pointing("MapWay"), frame.Direction(ahead - car.Position())),
                      0.999f);
        }
        furthest = std::max(furthest, mark.y);
        ++checked;
    }
    ASSERT_TRUE(pilot.Done());
    EXPECT_GT(checked, 10);
    EXPECT_GT(furthest, start.y + 0.5f) << "the mark went up the map as the vehicle drove on";
    // In the bay: the vehicle's mark is on the bay's, and the way mark has given way to it.
    Frames(1);
    const Vec2 parked = ShareOf("MapVehicle");
    EXPECT_LT(glm::length(parked - bay), 0.5f * level.parking.size.y / frame.Metres().y);
    EXPECT_FALSE(Find("MapWay").ActiveSelf());
    // The state dump says the same.
    app::RegisterAidsSubsystem();
    const auto dump = app::StateDump::Build()["aids"]["map"];
    EXPECT_EQ(dump["shown"], true);
    EXPECT_EQ(dump["level"], 1);
    EXPECT_NEAR(dump["vehicle"][1].get<float>(), parked.y, 1e-4f);
    EXPECT_NEAR(dump["bay"][0].get<float>(), bay.x, 1e-4f);
    EXPECT_EQ(dump["way"], false);
}

TEST_F(CourseMapTest, ShowsWithItsSettingAndTheInLevelControls) {
    Load(1);
    Frames(1);
    engine::Object& panel = Find("MapPanel");
    EXPECT_TRUE(panel.ActiveInHierarchy());
    gm->OnPauseBtn();  // the controls hide under the pause page
    Frames(1);
    EXPECT_FALSE(panel.ActiveInHierarchy());
    gm->OnHidePause();
    Frames(1);
    EXPECT_TRUE(panel.ActiveInHierarchy());
    GameSettings::SetMap(false);
    Frames(1);
    EXPECT_FALSE(panel.ActiveInHierarchy());
    EXPECT_FALSE(Map().shown);
    GameSettings::SetMap(true);
    Frames(1);
    EXPECT_TRUE(panel.ActiveInHierarchy());
}

TEST(CourseMapRoute, TheWayAheadRunsOnAlongTheRouteFromItsNearestPoint) {
    const std::vector<Vec3> route{{0, 0, 0}, {0, 0, 40}, {30, 0, 40}};
    const struct {
        const char* what;
        Vec3 from;
        float ahead;
        Vec3 want;
    } cases[] = {
        {"from the start", {0, 0, 0}, 30, {0, 0, 30}},
        {"beside the first leg", {5, 0, 10}, 20, {0, 0, 30}},
        {"round the corner", {0, 0, 30}, 25, {15, 0, 40}},
        {"behind the start", {0, 0, -20}, 10, {0, 0, 10}},
        {"past the end", {50, 0, 45}, 30, {30, 0, 40}},
        {"nothing ahead", {0, 0, 20}, 0, {0, 0, 20}},
        {"a negative reach stays put", {0, 0, 20}, -5, {0, 0, 20}},
    };
    for (const auto& c : cases) {
        const Vec3 got = CourseMap::AheadOnRoute(route, c.from, c.ahead);
        EXPECT_NEAR(glm::length(got - c.want), 0, 1e-3f) << c.what;
    }
    EXPECT_EQ(CourseMap::AheadOnRoute({}, {1, 2, 3}, 30), Vec3(1, 2, 3));
    EXPECT_EQ(CourseMap::AheadOnRoute({{4, 0, 4}}, {0, 0, 0}, 30), Vec3(4, 0, 4));
}

}  // namespace
}  // namespace game
