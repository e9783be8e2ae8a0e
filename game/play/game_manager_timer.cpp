// The countdown, its display, the five-second warning and the direction hints.
#include <cmath>
#include <cstdio>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "game/level/level_sounds.h"
#include "game/play/game_manager.h"
#include "game/progress/game_data.h"

namespace game {

// Levels 0 to 10 come from the table, so level 4 gets 240 seconds. A level outside every range,
// negative ones included, falls through to 340.
float GameManager::LevelTimeFor(int level) {
    static constexpr float kTable[] = {145, 180, 180, 180, 240, 220,
                                       220, 220, 200, 280, 360};  // levels 0 to 10
    if (level >= 0 && level <= 10) return kTable[level];
    if (level >= 11 && level <= 15) return 280;
    if (level >= 16 && level <= 20) return 300;
    return 340;
}

// Rounds down: 125.9 seconds gives 2 minutes and 5.9 left over, shown as "2:05". A negative time
// would come out as "-1:59" for -0.5, so TimerHandler calls this only above zero.
std::string GameManager::FormatTime(float seconds) {
    const int minutes = static_cast<int>(std::floor(seconds / 60));
    const int secs = static_cast<int>(std::floor(seconds - static_cast<float>(minutes) * 60));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d:%02d", minutes, secs);
    return buf;
}

std::string GameManager::TimerString() const {
    const engine::Text* t = timerText.Get();
    return t ? t->text : std::string();
}

void GameManager::StartGame() {
    SetTimer();
    stopTimer = false;
    // TimerHandler subtracts this moment from the clock each time instead of adding up frames, so
    // resetting it gives the full level time again.
    _startTime = engine::Time::GameTime();
    ShowAllInGameContent();
}

void GameManager::StartTimer() {
    SetTimer();
    stopTimer = false;
    _startTime = engine::Time::GameTime();
}

void GameManager::SetTimer() {
    // The stored number as it is (0 when absent): a missing choice gets the level-0 time.
    levelTime = LevelTimeFor(GameData::GetStoredLevel());
}

void GameManager::Update() {
    TimerHandler();
    HandleBackEvent();
    UpdatePad();  // after the back key, so a page it opens has the focus next frame
}

void GameManager::TimerHandler() {
    if (stopTimer) return;
    const double now = engine::Time::GameTime();
    currentTime = levelTime - static_cast<float>(now - _startTime);
    // Tested on each frame of the last five seconds; BeamFiveSecond lets just the first one
    // through.
    if (currentTime <= 5 && !isPageThere) BeamFiveSecond();
    engine::Text* text = timerText.Get();
    if (currentTime <= 0) {
        // FormatTime already shows "0:00" in the last second, so "00:00" marks the time as really
        // over.
        if (text && text->text != "00:00") text->text = "00:00";
        // The page waits until the run is more than two seconds old. The flag goes up before the
        // call, so the next frame does not open the page again.
        if (now - _startTime > 2 && !isPageThere) {
            isPageThere = true;
            OnSaveMe();
        }
    } else if (text) {
        std::string shown = FormatTime(currentTime);
        if (text->text != shown) text->text = std::move(shown);
    }
}

void GameManager::BeamFiveSecond() {
    if (isStartedBeap) return;
    isStartedBeap = true;
    beapCouritne = StartRoutine(BeapNow());
}

// Turns the display red, then creates five sounds one second apart, matching the five seconds left
// when it starts.
engine::Routine GameManager::BeapNow() {
    if (engine::Text* t = timerText.Get()) t->color = {1, 0, 0, 1};
    for (int i = 0; i < 5; ++i) {
        CreateAtMainCamera("BeapSound");
        co_await engine::WaitSeconds{1};
    }
}

// Shares isPageThere with TimerHandler, so whichever comes first opens the page and the other does
// nothing.
void GameManager::CheckForLevelFailedByTime() {
    if (isPageThere) return;
    isPageThere = true;
    OnSaveMe();
}

// Leaves the elapsed time in currentTime, which otherwise holds the time left; a running
// TimerHandler writes the remaining time back on its next pass.
std::string GameManager::GetTimeTaken() {
    currentTime = static_cast<float>(engine::Time::GameTime() - _startTime);
    return FormatTime(currentTime);
}

void GameManager::ShowDirection(int d) {
    engine::RawImage* img = directionImage.Get();
    if (!img) return;
    img->SetEnabled(true);
    // A hint without a picture keeps the last one rather than reading past the list.
    if (d >= 0 && d < static_cast<int>(dImage.size())) img->texture = dImage[d];
}

}  // namespace game
