/*
 * Feeds short scenario texts to a ScenarioRunner and checks the state it ends in and the wording
 * of its failure. A text is loaded first, then Tick and Frame alternate at 60 frames a second
 * until the runner no longer says Running. Most tests go through a helper that builds a new
 * in-memory session for its text, so values stored by one text do not reach the next. The
 * file-reading test loads in forked children instead, and the waiting test steps its own loop
 * because it has to look at the runner between Tick and Frame.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/game_session.h"
#include "app/scenario.h"
#include "engine/prefs/prefs.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// Runs a scenario text on an in-memory session, frame by frame, as the headless loop does.
struct Outcome {
    ScenarioRunner::State state;
    std::string failure;
};

// A text that does not load comes back as Failed with the load error as its failure, so a caller
// that looks only at the outcome handles both kinds of error alike. loadError is written in that
// case alone; otherwise it keeps what the caller put there.
Outcome Play(const std::string& text, std::string* loadError = nullptr) {
    RegisterSubsystems();
    GameSession session({});
    session.Boot();
    ScenarioRunner runner(session);
    std::string error;
    if (!runner.LoadText(text, "test.scn", error)) {
        if (loadError) *loadError = error;
        return {ScenarioRunner::State::Failed, error};
    }
    // Tick comes before Frame, so the commands act on the state the previous frame left. The cap
    // of 100000 frames is nearly 28 minutes of game time; a scenario still going then is returned
    // as Running, which matches neither Finished nor Failed.
    for (int frame = 0; frame < 100000; ++frame) {
        if (runner.Tick() != ScenarioRunner::State::Running) break;
        session.Frame(1.0 / 60);
    }
    return {runner.CurrentState(), runner.Failure()};
}

// The quoted text is stored without its quotes, and expect-pref compares it with unquoted words.
// The wait of 3.1 seconds is 186 frames, enough for Boot to give way to Menu.
TEST(ScenarioRunnerTest, PassingScenarioFinishes) {
    const Outcome r = Play(
        "# comment line\n"
        "expect-scene Boot\n"
        "set-pref Coins int 50   # trailing comment\n"
        "set-pref Name text \"two words\"\n"
        "expect-pref Coins 50\n"
        "expect-pref Name two words\n"
        "expect-pref Missing absent\n"
        "wait 3.1\n"
        "expect-scene Menu\n");
    EXPECT_EQ(r.state, ScenarioRunner::State::Finished) << r.failure;
}

TEST(ScenarioRunnerTest, FailedExpectationNamesTheLineAndWhatWasFound) {
    struct Case {
        std::string text;
        // A part of the failure message; empty means that the scenario has to finish.
        std::string mustContain;
    };
    const Case cases[] = {
        {"wait 1\nexpect-scene Menu\n",
         "test.scn:2: expect-scene: expected scene Menu, found Boot"},
        {"set-pref Coins int 5\nexpect-pref Coins 6\n",
         "test.scn:2: expect-pref: expected Coins = 6, found int 5"},
        {"expect-pref Coins absent\n", ""},
        {"set-pref Coins int 5\nexpect-pref Coins absent\n", "found int 5"},
        {"\n\nexpect-log no such line\n", "test.scn:3: expect-log"},
        // Every shipped level, to the last (22).
        {"expect-pref-each-level Seen{level}Level absent\n", ""},
        {"set-pref Seen22Level int 1\nexpect-pref-each-level Seen{level}Level absent\n",
         "test.scn:2: expect-pref-each-level: expected Seen22Level absent, found int 1"},
        {"set-pref Seen1Level int 1\nexpect-pref-each-level Seen{level}Level 1\n",
         "expected Seen2Level = 1, found absent"},
        {"expect-pref-each-level Seen 1\n", "the key has no {level} for the level number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Outcome r = Play(c.text);
        if (c.mustContain.empty()) {
            EXPECT_EQ(r.state, ScenarioRunner::State::Finished) << r.failure;
        } else {
            EXPECT_EQ(r.state, ScenarioRunner::State::Failed);
            EXPECT_NE(r.failure.find(c.mustContain), std::string::npos) << r.failure;
        }
    }
}

TEST(ScenarioRunnerTest, MalformedLinesAreRejectedBeforeAnythingRuns) {
    const std::pair<std::string, std::string> cases[] = {
        {"wait\n", "test.scn:1: malformed line"},
        {"wait 1 2\n", "test.scn:1: malformed line"},
        {"expect-scene Boot\nfly away\n", "test.scn:2: unknown command \"fly\""},
        {"click \"open quote\n", "test.scn:1: unclosed quote"},
    };
    for (const auto& [text, want] : cases) {
        std::string error;
        Play(text, &error);
        // The error stays empty when a text loads, and no wanted message is found in an empty
        // string, so a line refused only once the scenario runs would fail here too.
        EXPECT_NE(error.find(want), std::string::npos) << text << " -> " << error;
    }
}

// Only a regular file of bounded size is read as a scenario: a device would be read until the
// memory runs out and a pipe would block before the first frame. Each case runs in a child with
// an alarm, so that a read that never ends fails the case instead of the whole test run.
TEST(ScenarioRunnerTest, OnlyARegularFileOfBoundedSizeIsReadAsAScenario) {
    const fs::path dir = fs::temp_directory_path() / ("trailpark_scn_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path pipe = dir / "pipe.scn", huge = dir / "huge.scn", good = dir / "good.scn";
    // Nothing opens this pipe for writing, so a plain blocking open for reading would wait on it
    // without end.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    std::ofstream(huge) << "wait 1\n";
    // Growing the file pads it with zero bytes to one byte past the limit, the smallest size that
    // must be refused.
    fs::resize_file(huge, ScenarioRunner::kMaxFileBytes + 1);
    std::ofstream(good) << "wait 1\n";
    const std::pair<fs::path, std::string> cases[] = {
        {"/dev/zero", "cannot read scenario /dev/zero: not a regular file"},
        {pipe, "not a regular file"},
        {dir, "it is a directory"},
        {huge, "more than 1048576 bytes"},
        {dir / "missing.scn", "No such file"},
        {good, ""},
    };
    for (const auto& [file, says] : cases) {
        SCOPED_TRACE(file);
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            // The default action of the alarm signal ends the process, so a read that hangs shows
            // up in the parent as a child killed by a signal.
            alarm(10);
            RegisterSubsystems();
            GameSession session({});
            ScenarioRunner runner(session);
            std::string error;
            const bool loaded = runner.Load(file, error);
            std::fprintf(stderr, "%s\n", error.c_str());
            // _exit skips the exit handlers and buffered output copied from the parent, and keeps
            // the child from going on with the loop. Status 0 is a pass, 1 a good file that was
            // refused, 2 a bad file that was loaded or refused with another message.
            if (says.empty()) _exit(loaded ? 0 : 1);
            _exit(!loaded && error.find(says) != std::string::npos ? 0 : 2);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // The exit status means something only for a child that exited by itself, so this is
        // checked before WEXITSTATUS is read.
        ASSERT_TRUE(WIFEXITED(status)) << "the read did not end (signal "
                                       << (WIFSIGNALED(status) ? WTERMSIG(status) : 0) << ")";
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    fs::remove_all(dir);
}

TEST(ScenarioRunnerTest, BadArgumentsFailAtTheirLine) {
    const Outcome r = Play("wait soon\n");
    EXPECT_EQ(r.state, ScenarioRunner::State::Failed);
    EXPECT_NE(r.failure.find("test.scn:1"), std::string::npos);
    const Outcome form = Play("set-pref Coins float 1.5\n");
    EXPECT_NE(form.failure.find("int or text"), std::string::npos);
}

TEST(ScenarioRunnerTest, BadNumbersAndScenesFailWithTheLineAndTheUsage) {
    const std::pair<std::string, std::string> cases[] = {
        {"wait 1e300\n",
         "test.scn:1: wait: takes seconds from 0 to 3600, not \"1e300\"; usage: wait SECONDS"},
        {"wait nan\n", "test.scn:1: wait: takes seconds"},
        {"wait -1\n", "test.scn:1: wait: takes seconds"},
        {"frames 0\nhold W 1e300\n",
         "test.scn:2: hold: takes seconds from 0 to 3600, not \"1e300\"; usage: hold NAME SECONDS"},
        {"frames 1e12\n", "test.scn:1: frames: takes a whole number"},
        {"frames 1.5\n", "usage: frames N"},
        {"drive gas 1 inf\n", "test.scn:1: drive: takes seconds from 0 to 3600, not \"inf\""},
        {"drive steer nan 1\n", "test.scn:1: drive: takes an input from -1 to 2.5"},
        {"expect-near Player 1e300 0 0 1\n", "takes a coordinate from -1000000 to 1000000"},
        {"wait-ad rewarded 0\n", "test.scn:1: wait-ad: takes seconds above 0"},
        {"wait 0.1\nload-scene 99\n",
         "test.scn:2: load-scene: no scene with build index \"99\" in the scene list; usage: "
         "load-scene NAME|INDEX"},
        {"load-scene Nowhere\n", "test.scn:1: load-scene: no scene \"Nowhere\""},
    };
    for (const auto& [text, want] : cases) {
        const Outcome r = Play(text);
        EXPECT_EQ(r.state, ScenarioRunner::State::Failed) << text;
        EXPECT_NE(r.failure.find(want), std::string::npos) << text << " -> " << r.failure;
    }
    // A wait of nothing, and a scene by name and by index, still run.
    EXPECT_EQ(Play("wait 0\nload-scene Menu\nload-scene 0\n").state,
              ScenarioRunner::State::Finished);
}

// The two waits add up to 3.1 seconds, the same total that reaches Menu in the passing scenario,
// with Boot still showing after the first 0.5.
TEST(ScenarioRunnerTest, WaitCountsUnscaledTimeSoAPausedGameStillAdvances) {
    const Outcome r = Play(
        "wait 0.5\n"
        "expect-scene Boot\n"
        "wait 2.6\n"
        "expect-scene Menu\n");
    EXPECT_EQ(r.state, ScenarioRunner::State::Finished) << r.failure;
}

// The window draws fewer frames only while a command's wait holds the scenario: counts the
// frames of a scenario that were run inside a wait.
TEST(ScenarioRunnerTest, WaitingHoldsForTheWholeWaitAndNoLonger) {
    struct Case {
        const char* text;
        int waiting;  // frames stepped while the runner said it waits
    };
    // At 60 frames a second, 0.5 seconds is 30 frames. The last case is 2 frames plus 0.25
    // seconds, 2 + 15 = 17; set-pref between them adds none.
    const Case cases[] = {
        {"wait 0.5\n", 30},
        {"frames 4\n", 4},
        {"set-pref Coins int 1\nexpect-pref Coins 1\n", 0},
        {"frames 2\nset-pref Coins int 1\nwait 0.25\n", 17},
    };
    RegisterSubsystems();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        GameSession session({});
        session.Boot();
        ScenarioRunner runner(session);
        std::string error;
        ASSERT_TRUE(runner.LoadText(c.text, "test.scn", error)) << error;
        int waiting = 0;
        for (int frame = 0; frame < 1000; ++frame) {
            if (runner.Tick() != ScenarioRunner::State::Running) break;
            // Read after Tick and before Frame, so it tells whether the frame about to run belongs
            // to a wait.
            waiting += runner.Waiting() ? 1 : 0;
            session.Frame(1.0 / 60);
        }
        EXPECT_EQ(runner.CurrentState(), ScenarioRunner::State::Finished) << runner.Failure();
        EXPECT_FALSE(runner.Waiting());
        EXPECT_EQ(waiting, c.waiting);
    }
}

}  // namespace
}  // namespace app
