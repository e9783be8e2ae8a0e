/*
 * Builds one caption from the controller's level and puts it on the banner and the pause page,
 * then holds the banner, fades it and switches its object off. Start also reads the alphas the
 * scene gave the text and its backing. Each fade step scales those, so a half-transparent backing
 * fades from its own look.
 */
#include "game/play/level_banner.h"

#include <algorithm>

#include "content/level_data.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/ui/text.h"
#include "game/play/game_manager.h"

namespace game {

std::string LevelBanner::Caption(int level) {
    std::string caption = "LEVEL " + std::to_string(level);
    if (const LevelData* data = LevelLibrary::Get().Level(level)) {
        if (!data->title.empty()) caption += " - " + data->title;
    }
    return caption;
}

void LevelBanner::Start() {
    const GameManager* gm = GameManager::instance.Get();
    // Without a controller, or before it shows a level above 0, the caption is that of level 1.
    const std::string caption = Caption(gm && gm->shownLevel > 0 ? gm->shownLevel : 1);
    if (auto* t = title.Get()) {
        t->text = caption;
        textAlpha_ = t->color.a;
    }
    if (auto* b = backing.Get()) backAlpha_ = b->color.a;
    if (auto* p = pauseTitle.Get()) p->text = caption;
}

void LevelBanner::Update() {
    // The pause page carries the same words under its own title, and an end page has its own
    // title: the banner ends under either.
    const GameManager* gm = GameManager::instance.Get();
    if (gm && (gm->isPageThere || (gm->pausePanel && gm->pausePanel->ActiveInHierarchy()))) {
        GetObject().SetActive(false);
        return;
    }
    elapsed_ += engine::Time::DeltaTime();
    if (elapsed_ <= showSeconds) return;
    // With the defaults, 3.0 seconds elapsed leaves 1 - 0.5 / 1 = 0.5. The small lower bound keeps
    // a fadeSeconds of zero from dividing by zero and ends the banner almost at once.
    const float left = 1 - (elapsed_ - showSeconds) / std::max(fadeSeconds, 1e-3f);
    SetAlpha(std::clamp(left, 0.0f, 1.0f));
    if (left <= 0) GetObject().SetActive(false);
}

void LevelBanner::SetAlpha(float a) {
    if (auto* t = title.Get()) t->color.a = textAlpha_ * a;
    if (auto* b = backing.Get()) b->color.a = backAlpha_ * a;
}

}  // namespace game
