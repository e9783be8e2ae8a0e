// The state dump's "settings" section: every row of the settings table with the value it reads
// as, stored or not.
#include <gtest/gtest.h>

#include <string>

#include "app/game_session.h"
#include "app/scenario.h"
#include "app/state_dump.h"
#include "engine/prefs/prefs.h"
#include "game/progress/game_settings.h"

namespace app {
namespace {

using game::GameSettings;

TEST(SettingsDump, ListsEveryRowWithWhatItReadsAs) {
    RegisterSubsystems();
    GameSession session({});
    session.Boot();
    GameSettings::SetSteering(1.25f);
    GameSettings::SetCamera(GameSettings::CameraView::TopDown);
    GameSettings::SetGhost(false);
    engine::Prefs::SetString("tp.settings.quality", "shiny");  // not a choice: the default

    const nlohmann::json dump = StateDump::Build().at("settings");
    EXPECT_EQ(dump.size(), GameSettings::All().size());
    EXPECT_EQ(dump.at("steering"), 1.25);
    EXPECT_EQ(dump.at("tilt"), 1.0);
    EXPECT_EQ(dump.at("camera"), "top");
    EXPECT_EQ(dump.at("quality"), "auto");
    EXPECT_EQ(dump.at("ghost"), false);
    EXPECT_EQ(dump.at("sensors"), true);
    EXPECT_EQ(dump.at("showFps"), false);
    EXPECT_EQ(dump.at("musicVolume"), 1.0);
}

}  // namespace
}  // namespace app
