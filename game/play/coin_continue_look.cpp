#include "game/play/coin_continue_look.h"

#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/progress/game_data.h"

namespace game {

void CoinContinueLook::Update() {
    const bool affordable = GameData::GetCoins() >= kPrice;
    if (engine::Image* b = backing.Get()) b->color = affordable ? onColor : offColor;
    // The page shows while the level is stopped, so the notice counts real time.
    if (noticeLeft_ > 0) noticeLeft_ -= engine::Time::UnscaledDeltaTime();
    if (engine::Text* t = notice.Get()) t->GetObject().SetActive(noticeLeft_ > 0);
}

void CoinContinueLook::OnPressed() {
    if (GameData::GetCoins() >= kPrice) return;
    noticeLeft_ = kNoticeSeconds;
    if (engine::Text* t = notice.Get()) t->GetObject().SetActive(true);
}

}  // namespace game
