/*
 * Hooks the ad options, scenario commands and dump section into the app with one call, and has the
 * ad manager's static state cleared whenever a session shuts down.
 */
#include "app/ads_subsystem.h"

#include <cstdlib>

#include "app/game_session.h"
#include "app/parse.h"
#include "game/ads/admob_manager.h"

namespace app {

namespace ads_detail {

// Case matters: "Yes" gives nullopt, which callers report as a bad value.
std::optional<bool> ParseYesNo(const std::string& text) {
    if (text == "yes" || text == "true" || text == "on") return true;
    if (text == "no" || text == "false" || text == "off") return false;
    return std::nullopt;
}

}  // namespace ads_detail

// Has to run before a session boots, or the hook that configures the network misses that boot.
void RegisterAdsSubsystem() {
    ads_detail::RegisterAdOptions();
    ads_detail::RegisterAdCommands();
    ads_detail::RegisterAdDump();
    GameSession::AddStaticReset([] { game::AdmobManager::ResetStatics(); });
}

}  // namespace app
