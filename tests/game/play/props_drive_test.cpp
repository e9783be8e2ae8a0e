// The destructible props of the shipped levels: driving the solution path bursts every one of
// them without a crash, their pieces fall away from the vehicle and are cleared away afterwards,
// and a tap reaches a prop past the hint triggers in front of it.
#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/camera.h"
#include "engine/physics/collider.h"
#include "engine/physics/object_tap.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/screen.h"
#include "game/level/direction_handler.h"
#include "game/level/exploder.h"
#include "tests/game/play/ingame_fixture.h"

namespace game {
namespace {

// A level and the vehicle driven through it: with vehicles 2 and 6 a plank of level 2's crates
// used to stand flat against the bumper and be pushed along for over 100 m.
class PropsDriveTest : public InGameFixture,
                       public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(PropsDriveTest, TheSolutionPathBurstsEveryPropAndThePiecesFallAwayAndClear) {
    const auto [levelNo, vehicle] = GetParam();
    Load(levelNo, vehicle);
    std::vector<engine::Ref<exploder>> props;
    struct Piece {
        engine::Ref<engine::Object> object;
        engine::Vec3 from;
        float farthest = 0;
    };
    std::vector<Piece> pieces;
    for (exploder* e :
         gm->Levels[static_cast<std::size_t>(levelNo)]->GetComponentsInChildren<exploder>()) {
        props.emplace_back(e);
        EXPECT_FALSE(e->debrisList.empty()) << e->GetObject().name;
        EXPECT_FALSE(e->GetObject().CompareTag("Obstacle"));
        for (const auto& p : e->debrisList)
            pieces.push_back({p, p->Position()});
    }
    ASSERT_GE(props.size(), 3u);
    const LevelData* level = LevelLibrary::Get().Level(levelNo);
    auto& pilot = gm->player->AddComponent<Autopilot>();
    pilot.FollowSolution(*level);
    RunUntil(
        [&] {
            for (Piece& p : pieces) {
                if (engine::Object* o = p.object.Get())
                    p.farthest = std::max(p.farthest, glm::length(o->Position() - p.from));
            }
            return pilot.Done() || gm->isPageThere;
        },
        300);
    EXPECT_FALSE(gm->crashCollider.Alive()) << "crashed into " << gm->crashCollider->name;
    for (const auto& p : props) {
        if (p.Alive()) {
            EXPECT_TRUE(p->hit) << p->GetObject().name << " was not driven into";
        }
    }
    // Thrown out and knocked on for a moment, a piece then drops and settles where it is.
    for (const Piece& p : pieces)
        EXPECT_LT(p.farthest, 25) << "a piece was carried along";
    engine.Destroy(pilot);
    Seconds(14);  // five seconds of rest, then the pieces shrink away
    for (const auto& p : props)
        EXPECT_FALSE(p.Alive());
}

INSTANTIATE_TEST_SUITE_P(Levels, PropsDriveTest,
                         ::testing::Values(std::pair{2, 1}, std::pair{4, 1}, std::pair{2, 2},
                                           std::pair{2, 6}));

// Level 2's first stack of crates stands just past the first direction hint: seen from the
// start, the hint's trigger lies in front of it.
TEST_F(InGameFixture, ATapOnCratesPastAHintTriggerBurstsThem) {
    Load(2);
    engine::Object* crates = gm->Levels[2]->Find("Crates");
    ASSERT_NE(crates, nullptr);
    auto* prop = crates->GetComponent<exploder>();
    const engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const engine::Vec2 screen{static_cast<float>(engine::Screen::Width()),
                              static_cast<float>(engine::Screen::Height())};
    engine::Vec2 at;
    ASSERT_TRUE(engine::WorldToScreenPoint(*camera, crates->Position() + engine::Vec3(0, 0.5f, 0),
                                           screen, at));
    const engine::ScreenRay ray = engine::ScreenPointToRay(*camera, at, screen);
    const auto first =
        engine::PhysicsWorld::Get().Raycast(ray.origin, ray.direction, camera->farClip, true);
    ASSERT_TRUE(first && first->collider);
    ASSERT_NE(first->collider->GetObject().GetComponent<DirectionHandler>(), nullptr)
        << "the hint's trigger is the first thing on the ray, "
        << first->collider->GetObject().Path();

    EXPECT_EQ(engine::TapWorldAt(at, screen, 0), 1);
    EXPECT_TRUE(prop->isExplode);
    EXPECT_TRUE(prop->hit);
}

}  // namespace
}  // namespace game
