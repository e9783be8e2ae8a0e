#include "app/ads_subsystem.h"
#include "app/aids_subsystem.h"
#include "app/menu_subsystem.h"
#include "app/pad_subsystem.h"
#include "app/play_subsystem.h"
#include "app/rewards_subsystem.h"
#include "app/ride_subsystem.h"
#include "app/runs_subsystem.h"
#include "app/scenario.h"
#include "app/settings_subsystem.h"
#include "app/touch_subsystem.h"
#include "app/window_subsystem.h"
#include "content/art/game_art.h"

namespace app {

// Every subsystem registers its scenario commands, state-dump sections, command-line options
// and boot hooks here: one line each.
void RegisterSubsystems() {
    static bool done = false;
    if (done) return;
    done = true;
    game::RegisterGameArt();  // before any boot: the clip names count in headless runs too
    RegisterCoreCommands();
    RegisterInputCommands();
    RegisterMenuSubsystem();
    RegisterAdsSubsystem();
    RegisterPlaySubsystem();
    RegisterTouchSubsystem();
    RegisterRideSubsystem();
    RegisterRewardsSubsystem();
    RegisterWindowSubsystem();
    RegisterAidsSubsystem();
    RegisterRunsSubsystem();
    RegisterPadSubsystem();
    RegisterSettingsSubsystem();
}

}  // namespace app
