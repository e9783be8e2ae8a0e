/*
 * Each button fills in its own card from the saved progress and sends taps on play and on watch
 * down the same path. Start lights the stars, sets the lock view and adds the listeners; CheckLock
 * can run again on its own after a mode change or an unlock. Whether a tap plays the level or asks
 * for a video is decided in the menu, not here.
 */
#include "game/menu/level_buttons.h"

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/menu/menu.h"
#include "game/progress/game_data.h"

namespace game {

void LevelButtons::Start() {
    SetStar();
    CheckLock();
    auto tap = [this] { OnLevelClick(levelNo); };
    if (playBtn) playBtn->onClick.AddListener(*this, tap);
    if (watchbtn) watchbtn->onClick.AddListener(*this, tap);
}

void LevelButtons::SetStar() {
    for (const auto& s : stars)
        if (s) s->SetActive(false);
    // Clamped to the pictures the card has: with three stars, a stored 5 lights three and a
    // negative value lights none.
    const int n = GameData::GetCurrentLevelStar(levelNo, GameData::currentMode());
    const std::size_t lit =
        static_cast<std::size_t>(std::clamp(n, 0, static_cast<int>(stars.size())));
    for (std::size_t i = 0; i < lit; ++i)
        if (stars[i]) stars[i]->SetActive(true);
}

void LevelButtons::CheckLock() {
    const bool open = GameData::IsLevelUnlock(levelNo, GameData::currentMode());
    if (lockObj) lockObj->SetActive(!open);
    if (unlockObj) unlockObj->SetActive(open);
    if (watchText) watchText->GetObject().SetActive(!open);
    if (levelText) levelText->text = "Level " + std::to_string(levelNo);
    if (levelBest) levelBest->text = std::to_string(GameData::GetLevelBest(levelNo, 1));
    if (watchText) {
        // The menu's list when a menu is loaded, else the construction default.
        const Menu* menu = Menu::instance.Get();
        const std::vector<int> counts =
            menu ? menu->levelWatchCount : Menu::DefaultLevelWatchCount();
        // The list is indexed by level number, so with the default list level 5 reads "Watch 4X";
        // a level outside it reads 0.
        const int videos = levelNo >= 0 && levelNo < static_cast<int>(counts.size())
                               ? counts[static_cast<std::size_t>(levelNo)]
                               : 0;
        watchText->text = "Watch " + std::to_string(videos) + "X";
    }
}

void LevelButtons::OnModeChage(int /*mode*/) {
    CheckLock();
}

void LevelButtons::OnLevelClick(int level) {
    Menu* menu = Menu::instance.Get();
    if (!menu) menu = engine::Game().FindObjectOfType<Menu>();
    if (menu) menu->OnLevelClick(level, this);
    engine::Log::Info("OnClick");
}

}  // namespace game
