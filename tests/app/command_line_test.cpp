// The command line: numbers through the one parser and their ranges, the choices the content and
// the save data allow, and the paths the game is pointed at.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/game_session.h"
#include "app/options.h"
#include "app/parse.h"
#include "app/run_game.h"
#include "app/scenario.h"
#include "content/level_data.h"
#include "content/vehicle_catalogue.h"
#include "engine/prefs/prefs.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// The arguments come by value, so putting the program name in front, where argv[0] would be,
// leaves the caller's list alone. Only pointers are held: the strings behind them must outlive the
// call. Tests call this in loops, so subsystem registration runs many times in one process.
std::optional<Options> Parse(std::vector<const char*> args, std::string& error) {
    RegisterSubsystems();
    args.insert(args.begin(), "trailpark");
    return ParseOptions(static_cast<int>(args.size()), args.data(), error);
}

TEST(NumberParserTest, TakesWholeFiniteTextsOnly) {
    // An empty optional stands for a refusal. One leading plus is taken, a second sign is not, and
    // neither are spaces, trailing letters, hexadecimal or the words for non-finite values. 1e309
    // is past the largest double, about 1.8e308, so it is refused instead of becoming infinity.
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"1.5", 1.5},           {"+2", 2},
        {"-0.25", -0.25},       {"1e3", 1000},
        {"", std::nullopt},     {" 1", std::nullopt},
        {"1 ", std::nullopt},   {"1.5x", std::nullopt},
        {"nan", std::nullopt},  {"inf", std::nullopt},
        {"-inf", std::nullopt}, {"1e309", std::nullopt},
        {"0x10", std::nullopt}, {"+-1", std::nullopt},
        {"++1", std::nullopt},
    };
    for (const auto& [text, want] : cases) {
        EXPECT_EQ(ParseNumber(text), want) << '"' << text << '"';
    }
    // The largest 32-bit int passes and one more is refused, not wrapped round. "2.0" fails
    // although its value is whole, because the integer parser goes by the text.
    EXPECT_EQ(ParseInt("2147483647"), 2147483647);
    EXPECT_EQ(ParseInt("2147483648"), std::nullopt);
    EXPECT_EQ(ParseInt("2.0"), std::nullopt);
}

TEST(NumberParserTest, RangesAndTheirRefusals) {
    // The third field asks for whole numbers: 2.5 lies between 1 and 22 and is still refused. Both
    // ends belong to the range.
    const NumberRange level{1, 22, true};
    EXPECT_EQ(ParseNumber("22", level), 22);
    EXPECT_EQ(ParseNumber("23", level), std::nullopt);
    EXPECT_EQ(ParseNumber("0", level), std::nullopt);
    EXPECT_EQ(ParseNumber("2.5", level), std::nullopt);
    // The fourth field shuts out the low end, so 0 is refused while 1, the high end, is taken. The
    // last one names the unit in the refusal.
    const NumberRange frame{0, 1, false, true, "seconds"};
    EXPECT_EQ(ParseNumber("0", frame), std::nullopt);
    EXPECT_EQ(ParseNumber("1", frame), 1);
    // The wording follows the range's flags: "from 1 to 22" when both ends count, "above 0 and up
    // to 1" when the low end does not.
    EXPECT_EQ(RefusalOf("x", level), "takes a whole number from 1 to 22, not \"x\"");
    EXPECT_EQ(RefusalOf("0", frame), "takes seconds above 0 and up to 1, not \"0\"");
    EXPECT_EQ(RefusalOf("1e300", kDuration), "takes seconds from 0 to 3600, not \"1e300\"");
}

TEST(CommandLineTest, BadNumbersAreRefusedWithTheUsageLine) {
    // The limits are read from the content, so the expected messages follow when levels or
    // vehicles are added.
    const int levels = game::LevelLibrary::Get().Count();
    const auto& catalogue = game::VehicleCatalogue::Get();
    const int rally = static_cast<int>(catalogue.Set(1).size());
    const int retro = static_cast<int>(catalogue.Set(2).size());
    ASSERT_GT(levels, 0);
    // These strings need names of their own: the cases keep only their c_str() pointers, which
    // would dangle if taken from temporaries.
    const std::string tooHigh = std::to_string(levels + 1);
    const std::string pastRetro = std::to_string(retro + 1);
    // The refusal may be any part of the first line, so a short piece such as the quoted value is
    // enough. The usage text must open the second line.
    struct Case {
        std::vector<const char*> args;
        std::string refusal;  // the first line
        std::string usage;    // the start of the usage line
    };
    // Without --car-mode, --vehicle is checked against the larger of the two sets; with --car-mode
    // 2 the limit is the retro set's size, even though that option comes later in the list. The
    // last case ends right after an option that wants a value.
    const Case cases[] = {
        {{"--frame-time", "nan", "--frames", "5"},
         "--frame-time takes seconds from 0.001 to 1, not \"nan\"",
         "--frame-time S"},
        {{"--frame-time", "0"}, "not \"0\"", "--frame-time S"},
        // So short that the running time never reaches the end.
        {{"--frame-time", "1e-17", "--seconds", "1"}, "not \"1e-17\"", "--frame-time S"},
        {{"--seconds", "inf"}, "--seconds takes seconds from 0 to", "--seconds S"},
        {{"--seconds", "1e309"}, "not \"1e309\"", "--seconds S"},
        {{"--seconds", "nan"}, "not \"nan\"", "--seconds S"},
        {{"--seconds", "-1"}, "not \"-1\"", "--seconds S"},
        {{"--frames", "2.5"}, "--frames takes a whole number", "--frames N"},
        {{"--frames", "1e300"}, "not \"1e300\"", "--frames N"},
        {{"--level", "1e99"},
         "--level takes a whole number from 1 to " + std::to_string(levels) + ", not \"1e99\"",
         "--level V"},
        {{"--level", "99999"}, "not \"99999\"", "--level V"},
        {{"--level", tooHigh.c_str()}, "not \"" + tooHigh + "\"", "--level V"},
        {{"--level", "0"}, "not \"0\"", "--level V"},
        {{"--vehicle", "-1"},
         "--vehicle takes a whole number from 1 to " + std::to_string(std::max(rally, retro)),
         "--vehicle V"},
        {{"--vehicle", "99"}, "not \"99\"", "--vehicle V"},
        // The range of the set the command line names, wherever --car-mode stands.
        {{"--vehicle", pastRetro.c_str(), "--car-mode", "2"},
         "--vehicle takes a whole number from 1 to " + std::to_string(retro),
         "--vehicle V"},
        {{"--car-mode", "7"},
         "--car-mode takes a whole number from 1 to 2, not \"7\"",
         "--car-mode V"},
        {{"--render-scale", "nan"},
         "--render-scale takes a number from 0.5 to 1",
         "--render-scale"},
        {{"--max-fps", "-1"},
         "--max-fps takes a whole number from 0 to 1000, not \"-1\"",
         "--max-fps"},
        {{"--max-fps", "59.5"}, "not \"59.5\"", "--max-fps"},
        {{"--window-size", "100x100"}, "--window-size takes WIDTHxHEIGHT", "--window-size"},
        {{"--window-size", "1280xinf"}, "not \"1280xinf\"", "--window-size"},
        {{"--ad-fill-rate", "2"},
         "--ad-fill-rate takes a chance from 0 to 1, not \"2\"",
         "--ad-fill-rate"},
        {{"--ad-latency", "1e300"}, "--ad-latency takes seconds from 0 to 3600", "--ad-latency"},
        {{"--ad-seed", "1.5"}, "--ad-seed takes a whole number", "--ad-seed"},
        {{"--ad-reward-watched", "maybe"},
         "--ad-reward-watched takes yes or no, not \"maybe\"",
         "--ad-reward-watched V"},
        {{"--ad-auto-close", "bogus"}, "--ad-auto-close takes yes or no", "--ad-auto-close V"},
        {{"--ad-consent", "x"},
         "--ad-consent takes required or not-required, not \"x\"",
         "--ad-consent V"},
        {{"--controls", "feet"},
         "--controls takes touch or keyboard, not \"feet\"",
         "--controls V"},
        {{"--data-dir", ""}, "--data-dir takes a directory, not \"\"", "--data-dir DIR"},
        {{"--level"}, "--level needs a value", "--level V"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto o = Parse(c.args, error);
        SCOPED_TRACE(c.args.front());
        EXPECT_FALSE(o);
        const std::size_t newline = error.find('\n');
        // This has to stop the test: without a line break, newline + 1 below would wrap round to 0
        // and the remaining checks would compare the wrong positions.
        ASSERT_NE(newline, std::string::npos) << error;
        EXPECT_NE(error.substr(0, newline).find(c.refusal), std::string::npos) << error;
        // Searching from the line break and expecting the hit at newline + 1 proves that the usage
        // line follows directly, with nothing in between.
        EXPECT_EQ(error.find("usage: trailpark " + c.usage, newline), newline + 1) << error;
    }
}

TEST(CommandLineTest, GoodNumbersAreTaken) {
    const std::string levels = std::to_string(game::LevelLibrary::Get().Count());
    std::string error;
    // Values at the edge of their ranges are used where they matter: the last level, a frame cap
    // of 0, and a plus sign before the seconds.
    const auto o = Parse({"--frame-time", "0.02", "--seconds", "+2.5", "--frames", "100", "--level",
                          levels.c_str(), "--car-mode", "2", "--vehicle", "1", "--render-scale",
                          "0.75", "--window-size", "800x600", "--max-fps", "0"},
                         error);
    ASSERT_TRUE(o) << error;
    EXPECT_DOUBLE_EQ(o->frameTime, 0.02);
    EXPECT_EQ(o->seconds, 2.5);
    EXPECT_EQ(o->frames, 100);
    EXPECT_EQ(o->Number("--level"), std::stod(levels));
    EXPECT_EQ(o->Number("--render-scale"), 0.75);
    EXPECT_EQ(o->Number("--max-fps"), 0);  // no cap
    // An option that was not given reads as empty, which keeps it apart from one given as 0, like
    // --max-fps above.
    EXPECT_EQ(o->Number("--screenshot"), std::nullopt);
}

// Runs the game on a command line as main does, headless.
class RunGameTest : public ::testing::Test {
  protected:
    // The process id and a counter give each test its own directory, also when several test
    // processes run at once. Removing it first clears what an earlier process with the same id may
    // have left.
    void SetUp() override {
        static int counter = 0;
        dir_ = fs::temp_directory_path() /
               ("trailpark_cli_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        ClearCurrentOptions();
        fs::remove_all(dir_);
    }

    // Parse puts the program name before --headless, so the options start in the usual place. A
    // command line that fails to parse returns -1, which matches neither status the tests expect,
    // 0 or 2.
    int Run(std::vector<const char*> args) {
        args.insert(args.begin(), "--headless");
        std::string error;
        const auto o = Parse(args, error);
        EXPECT_TRUE(o) << error;
        return o ? RunGame(*o) : -1;
    }

    // What the save data holds under a key after the runs.
    std::optional<int> Stored(const std::string& key) {
        // The last run's options are dropped first, so that the session shows what was saved and
        // not what the command line asked for. It opens "save" under the test's directory, so only
        // runs pointed there are seen.
        ClearCurrentOptions();
        GameSession session(dir_ / "save");
        session.Boot();
        // Asking for the key first tells a value never stored from a stored 0.
        return engine::Prefs::HasKey(key) ? std::optional<int>(engine::Prefs::GetInt(key))
                                          : std::nullopt;
    }

    fs::path dir_;
};

TEST_F(RunGameTest, PathsThatCannotBeUsedAreErrors) {
    const fs::path file = dir_ / "a-file";
    std::ofstream(file) << "not a directory";
    // A path below a regular file can't be created as a directory, whatever the user's rights.
    const fs::path underFile = file / "save";
    const std::string fileText = file.string(), underText = underFile.string(),
                      dirText = dir_.string(), save = (dir_ / "save").string();
    // All of these parse, since Run checks that, so the 2 comes from RunGame when it tries the
    // paths. The fourth gives a directory as the script, with a usable save directory. The fifth
    // uses that same directory without the script and ends with 0.
    const std::pair<std::vector<const char*>, int> cases[] = {
        {{"--data-dir", fileText.c_str(), "--frames", "1"}, 2},
        {{"--data-dir", underText.c_str(), "--frames", "1"}, 2},
        {{"--data-dir", "/proc/no-such-place/save", "--frames", "1"}, 2},
        {{"--data-dir", save.c_str(), "--script", dirText.c_str()}, 2},
        {{"--data-dir", save.c_str(), "--frames", "1"}, 0},
    };
    for (const auto& [args, status] : cases) {
        SCOPED_TRACE(args[1]);
        EXPECT_EQ(Run(args), status);
    }
    EXPECT_TRUE(fs::is_directory(dir_ / "save"));  // made when it was missing
}

TEST_F(RunGameTest, AVehicleOutsideTheStoredSetIsRefusedAndNothingIsStored) {
    const std::string save = (dir_ / "save").string();
    const auto& catalogue = game::VehicleCatalogue::Get();
    const std::string pastRetro = std::to_string(catalogue.Set(2).size() + 1);
    // The number must be one past the retro set yet still inside the rally set: with 4 retro
    // vehicles, number 5 has to exist in the rally set. Otherwise the last run could not succeed.
    ASSERT_LE(catalogue.Set(2).size() + 1, catalogue.Set(1).size());
    ASSERT_EQ(
        Run({"--data-dir", save.c_str(), "--car-mode", "2", "--vehicle", "2", "--frames", "1"}), 0);
    // No set is named here, so the parser lets the number through, as it fits the larger set.
    // RunGame then refuses it, because the save from the first run holds set 2.
    EXPECT_EQ(Run({"--data-dir", save.c_str(), "--vehicle", pastRetro.c_str(), "--level", "1",
                   "--frames", "1"}),
              2);
    // Both values are still those of the first run, so the refused run changed neither.
    EXPECT_EQ(Stored("Vehicle"), 2);
    EXPECT_EQ(Stored("CarMode"), 2);
    // With the set named, the rally vehicle is fine.
    EXPECT_EQ(Run({"--data-dir", save.c_str(), "--vehicle", pastRetro.c_str(), "--car-mode", "1",
                   "--frames", "1"}),
              0);
    // The number refused above is stored once its set is given with it.
    EXPECT_EQ(Stored("Vehicle"), std::stoi(pastRetro));
}

}  // namespace
}  // namespace app
