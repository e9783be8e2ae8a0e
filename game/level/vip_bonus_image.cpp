/*
 * Enables the image on waking and gives it `vip` if either VIP check passes, otherwise `noVip`.
 */
#include "game/level/vip_bonus_image.h"

#include "engine/ui/image.h"
#include "game/progress/game_data.h"

namespace game {

void VipBonusImage::Awake() {
    auto* image = GetComponent<engine::Image>();
    if (!image) return;
    image->SetEnabled(true);
    image->sprite = GameData::IsVIP() || GameData::IsVIPSession() ? vip : noVip;
}

}  // namespace game
