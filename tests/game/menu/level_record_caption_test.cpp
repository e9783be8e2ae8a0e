// The level card's best time: shown once the level has a record in the current mode.
#include "game/menu/level_record_caption.h"
#include "engine/ui/text.h"
#include "game/progress/run_store.h"
#include "tests/game/menu/menu_fixture.h"

namespace game {
namespace {

using LevelRecordCaptionTest = testing::MenuFixture;

TEST_F(LevelRecordCaptionTest, ACardShowsItsLevelsBestTimeOnlyOnceThereIsOne) {
    RunStore::UpdateRecord(1, 1, 900, 34'560, 3);
    RunStore::UpdateRecord(1, 2, 500, 125'999, 2);
    RunStore::UpdateRecord(2, 3, 500, 20'000, 2);  // another mode: not on this page
    GameData::UnlockLevel(2, 1);
    GameData::UnlockLevel(3, 1);
    LoadMenu();
    const auto caption = [&](int level) {
        return LevelButton(level).GetObject().GetComponentInChildren<LevelRecordCaption>(true);
    };
    const std::pair<int, const char*> shown[] = {{1, "0:34"}, {2, "2:05"}};
    for (const auto& [level, text] : shown) {
        SCOPED_TRACE(level);
        LevelRecordCaption* c = caption(level);
        ASSERT_TRUE(c);
        EXPECT_TRUE(c->chip->ActiveSelf());
        EXPECT_EQ(c->timeText->text, text);
    }
    ASSERT_TRUE(caption(3));
    EXPECT_FALSE(caption(3)->chip->ActiveSelf());

    // A record set while the page is away shows when it comes back.
    RunStore::UpdateRecord(1, 3, 100, 61'000, 1);
    caption(3)->GetObject().SetActive(false);
    caption(3)->GetObject().SetActive(true);
    EXPECT_TRUE(caption(3)->chip->ActiveSelf());
    EXPECT_EQ(caption(3)->timeText->text, "1:01");
}

}  // namespace
}  // namespace game
