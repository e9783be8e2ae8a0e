#include "game/ads/admob_manager.h"

namespace game {

engine::Ref<AdmobManager> AdmobManager::instance;

}  // namespace game
