/*
 * Shows a level's best time in the current mode, read afresh at start and on each enabling, and
 * blanks it without a record.
 */
#include "game/menu/level_record_caption.h"

#include <cmath>
#include <cstdio>

#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "game/progress/game_data.h"
#include "game/progress/run_store.h"

namespace game {

void LevelRecordCaption::Refresh() {
    const LevelRecord record = RunStore::Record(GameData::currentMode(), levelNo);
    if (engine::Object* c = chip.Get()) c->SetActive(record.set);
    engine::Text* text = timeText.Get();
    if (!text) return;
    const int seconds = record.timeMs / 1000;
    char buf[24];
    // Milliseconds are cut off, not rounded: 65900 ms becomes 65 s and reads 1:05.
    std::snprintf(buf, sizeof buf, "%d:%02d", seconds / 60, seconds % 60);
    text->text = record.set ? buf : "";
}

}  // namespace game
