// Menu: the level page, choosing and unlocking levels, and the loading routine into "InGame".
#include <algorithm>
#include <optional>
#include <random>
#include <string>

#include "content/level_data.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/selectable.h"
#include "game/ads/ad_controller.h"
#include "game/menu/level_buttons.h"
#include "game/menu/menu.h"
#include "game/menu/menu_tweens.h"
#include "game/popup/pop_up_manager.h"
#include "game/progress/game_data.h"

namespace game {
namespace {

// Where the scroll content goes for the stored level; nullopt keeps the laid-out place.
std::optional<float> ScrollXForLevel(int level) {
    // Each limit includes its own level: level 3 keeps the layout, 4 to 6 give -700, 13 and 14
    // give -2675, and 15 upwards share -3211.
    if (level <= 3) return std::nullopt;
    if (level <= 6) return -700.0f;
    if (level <= 9) return -1419.0f;
    if (level <= 12) return -2055.0f;
    if (level <= 14) return -2675.0f;
    return -3211.0f;
}

// An index outside the list counts as 0. A level past the end of levelWatchCount therefore opens
// after its first video, since 1 < 0 is false.
int CountAt(const std::vector<int>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size())
               ? list[static_cast<std::size_t>(index)]
               : 0;
}

// The pad's focus starts on the stored level's card (the one played last, or the one a completion
// opened) while it is open; otherwise on the card the page was laid out with.
void MarkStoredLevelCard() {
    const int stored = GameData::GetLevel();
    if (!GameData::IsLevelUnlock(stored, 1)) return;
    const auto cards = engine::Game().FindObjectsOfType<LevelButtons>(true);
    const bool found = std::any_of(cards.begin(), cards.end(), [stored](const LevelButtons* b) {
        return b->levelNo == stored;
    });
    if (!found) return;
    for (LevelButtons* b : cards) {
        if (auto* s = b->GetObject().GetComponent<engine::Selectable>())
            s->padFirst = b->levelNo == stored;
    }
}

}  // namespace

void Menu::OnPlayAtMenu() {
    if (InTransition()) return;
    OnClick();
    ChangePage(MenuPageId::Menu, MenuPageId::LevelSelection, 0.6f);
}

void Menu::TweenLevelSelection() {
    EnterPage(MenuPageId::LevelSelection);
    if (levelSelectPage) levelSelectPage->SetActive(true);
    SetPosition();
    MarkStoredLevelCard();
    if (levelSelectPage) tweens::Move(*levelSelectPage, {0, 0, 0}, 0.25f, 0);
    if (bottomPage_LS) tweens::Move(*bottomPage_LS, {0, 0, 0}, 0.25f, 0.25f);
    if (top_LS) tweens::Move(*top_LS, {0, 0, 0}, 0.25f, 0.25f);
    CheckForOffer();
}

void Menu::DeTweenLevelSelection() {
    // The bars leave at once and the page body follows, gone after 0.5 s. That is before the
    // vehicle page comes in at 0.65 s.
    if (levelSelectPage) tweens::Move(*levelSelectPage, {7000, 0, 0}, 0.25f, 0.25f);
    if (bottomPage_LS) tweens::Move(*bottomPage_LS, {0, -250, 0}, 0.25f, 0);
    if (top_LS) tweens::Move(*top_LS, {0, 250, 0}, 0.25f, 0);
}

void Menu::OnLevelSeletionClose() {
    if (InTransition()) return;
    ChangePage(MenuPageId::LevelSelection, MenuPageId::Menu, 0.35f);
}

void Menu::SetPosition() {
    // While the flag is set, reopening the page leaves the scroll where the player put it. The
    // flag is set even when the stored level asks for no move.
    if (isSetAlready) return;
    isSetAlready = true;
    const std::optional<float> x = ScrollXForLevel(GameData::GetLevel());
    if (x && contentLevelSelection) contentLevelSelection->anchoredPosition = {*x, 0};
}

void Menu::OnLevelClick(int levelNo, LevelButtons* button) {
    if (InTransition()) return;
    OnClick();
    CurrentlevelBtn = button;
    levelToUnlock = levelNo;
    // A level without content is never stored as the one to play.
    if (const std::string problem = LevelLibrary::Get().Problem(levelNo); !problem.empty()) {
        engine::Log::Error("Menu: level " + std::to_string(levelNo) +
                           " is not available: " + problem);
        return;
    }
    if (GameData::IsLevelUnlock(levelNo, 1)) {
        GameData::SetLevel(levelNo);
        ChangePage(MenuPageId::LevelSelection, MenuPageId::PlayerSelection, 0.65f);
    } else {
        StopRoutine(nextVideoWait_);  // this tap asks for its own video
        rewardFor = "Level";
        ShowRewardVideo();
    }
}

void Menu::OnLevelVideoWatched() {
    // The saved count belongs to the level, but watchCount decides the unlock. Counting from 0
    // with 3 videos needed, the first two each schedule another and the third opens the level.
    ++watchCount;
    GameData::SetAlreadyWatchVideo(
        levelToUnlock,
        engine::SaturatingAdd(GameData::AlreadyWatchVideo(levelToUnlock, "Level"), 1), "Level");
    if (auto* b = CurrentlevelBtn.Get()) b->CheckLock();
    if (watchCount < CountAt(levelWatchCount, levelToUnlock)) {
        Invoke("ShowNextRewardVideo", 0.5f);
    } else {
        CallBackUnlockLevelByVideo();
    }
}

void Menu::CallBackUnlockLevelByVideo() {
    GameData::UnlockLevel(levelToUnlock, GameData::currentMode());
    // Refreshes every level button found, not just the one that was tapped.
    for (LevelButtons* b : engine::Game().FindObjectsOfType<LevelButtons>(true))
        b->CheckLock();
    if (auto* popup = PopUpManager::instance.Get()) {
        popup->SetMessage(PopUpManager::yesNo, PopUpManager::levelisUnlock_Succ);
    }
}

engine::Routine Menu::LoadGame() {
    loading_ = true;
    if (loadingPage) loadingPage->SetActive(true);
    if (loadingMsg && !msg.empty()) {
        // Seeded by the frame of the tap: varied for the player, repeatable in headless runs.
        std::mt19937 rng(static_cast<unsigned>(engine::Time::FrameCount()));
        // Both bounds are inclusive, hence size() - 1; the check for an empty list above keeps
        // that from wrapping round.
        std::uniform_int_distribution<std::size_t> pick(0, msg.size() - 1);
        loadingMsg->text = msg[pick(rng)];
    }
    // The three waits add up to 4.5 s with the loading page up before the scene is requested.
    co_await engine::WaitSeconds{0.5};
    co_await engine::WaitSeconds{1};
    co_await engine::WaitSeconds{3};
    engine::Game().LoadScene("InGame");
}

}  // namespace game
