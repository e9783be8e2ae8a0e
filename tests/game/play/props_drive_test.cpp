// The destructible props of the shipped levels: driving the solution path bursts every one of
// them without a crash, and their pieces are cleared away afterwards.
#include <vector>

#include "game/level/exploder.h"
#include "tests/game/play/ingame_fixture.h"

namespace game {
namespace {

class PropsDriveTest : public InGameFixture, public ::testing::WithParamInterface<int> {};

TEST_P(PropsDriveTest, TheSolutionPathBurstsEveryPropAndTheyClearAway) {
    Load(GetParam());
    std::vector<engine::Ref<exploder>> props;
    for (exploder* e :
         gm->Levels[static_cast<std::size_t>(GetParam())]->GetComponentsInChildren<exploder>()) {
        props.emplace_back(e);
        EXPECT_FALSE(e->debrisList.empty()) << e->GetObject().name;
        EXPECT_FALSE(e->GetObject().CompareTag("Obstacle"));
    }
    ASSERT_GE(props.size(), 3u);
    DriveSolution();
    EXPECT_FALSE(gm->crashCollider.Alive()) << "crashed into " << gm->crashCollider->name;
    for (const auto& p : props) {
        if (p.Alive()) {
            EXPECT_TRUE(p->hit) << p->GetObject().name << " was not driven into";
        }
    }
    Seconds(14);  // five seconds of rest, then the pieces shrink away
    for (const auto& p : props)
        EXPECT_FALSE(p.Alive());
}

INSTANTIATE_TEST_SUITE_P(Levels, PropsDriveTest, ::testing::Values(2, 4));

}  // namespace
}  // namespace game
