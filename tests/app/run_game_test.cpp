#include "app/run_game.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/game_session.h"
#include "app/scenario.h"
#include "app/state_dump.h"
#include "engine/core/log.h"
#include "engine/prefs/data_dir.h"
#include "engine/prefs/prefs.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// A headless run of a few frames on a data directory whose save is not a database: the error
// that the save was set aside reaches stderr whether or not --verbose is given; information
// lines only with it.
TEST(RunGameLog, ErrorLinesReachStderrByDefaultInformationLinesOnlyWhenVerbose) {
    RegisterSubsystems();
    for (const bool verbose : {false, true}) {
        const fs::path dir = fs::temp_directory_path() /
                             ("trailpark_run_" + std::to_string(getpid()) + (verbose ? "v" : "q"));
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / engine::kPrefsFileName, std::ios::binary) << std::string(2000, 'x');
        Options o;
        o.headless = true;
        o.frames = 3;
        o.dataDir = dir;
        o.verbose = verbose;

        ::testing::internal::CaptureStderr();
        const int status = RunGame(o);
        engine::Log::Info("an information line");
        const std::string err = ::testing::internal::GetCapturedStderr();
        engine::Log::SetEcho(engine::Log::Echo::None);
        fs::remove_all(dir);

        EXPECT_EQ(status, 0);
        EXPECT_NE(err.find("error: prefs: the database"), std::string::npos) << err;
        EXPECT_NE(err.find("is damaged"), std::string::npos) << err;
        EXPECT_EQ(err.find("an information line") != std::string::npos, verbose) << err;
    }
}

// A session keeps its save as "prefs.db" in its data directory (the name a player's progress is
// found under from one version to the next), and the next session on that directory reads it.
TEST(GameSessionSave, IsPrefsDbInTheDataDirectoryAndOutlivesTheSession) {
    RegisterSubsystems();
    const fs::path dir =
        fs::temp_directory_path() / ("trailpark_session_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        GameSession session(dir);
        session.Boot();
        engine::Prefs::SetInt("tp.test.session", 1234);
    }
    EXPECT_TRUE(fs::is_regular_file(dir / "prefs.db"));
    {
        GameSession again(dir);
        again.Boot();
        EXPECT_EQ(engine::Prefs::GetInt("tp.test.session", 0), 1234);
    }
    fs::remove_all(dir);
}

// Bytes that are not UTF-8 in a key or a text entry (a hand-edited save) never stop a dump.
TEST(StateDumpTest, TextThatIsNotUtf8IsReplacedNotFatal) {
    RegisterSubsystems();
    GameSession session({});
    session.Boot();
    engine::Prefs::SetString("Name",
                             "ab\xff\xfe"
                             "c");
    engine::Prefs::SetInt("key\xc3", 1);
    std::string text;
    ASSERT_NO_THROW(text = StateDump::Text());
    EXPECT_NE(text.find("ab\xEF\xBF\xBD\xEF\xBF\xBD"
                        "c"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("key\xEF\xBF\xBD"), std::string::npos);
}

}  // namespace
}  // namespace app
