#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/parse.h"

namespace app {

class GameSession;

// A scenario: one command a line, '#' starts a comment. Tokens are separated by blanks; a token
// in double quotes may hold blanks. The runner is ticked once before every frame and carries out
// commands until one of them waits.
class ScenarioRunner {
  public:
    // What a command did: nothing more to do, wait, or failed (with what was found instead).
    struct Step {
        bool ok = true;
        std::string error;
        double waitSeconds = 0;  // of unscaled running time
        long waitFrames = 0;
        std::function<bool()> waitUntil;  // checked before each frame
        double waitUntilTimeout = 0;      // seconds; 0 waits for ever
        bool finish = false;              // ends the scenario here
        std::function<void()> then;       // runs when the wait is over (a held key's release)
        bool showUsage = false;           // the failure is a bad argument: the usage follows
        static Step Fail(std::string e) { return Step{false, std::move(e)}; }
        static Step BadArgument(std::string e) {
            Step st = Fail(std::move(e));
            st.showUsage = true;
            return st;
        }
        static Step Seconds(double s) {
            Step st;
            st.waitSeconds = s;
            return st;
        }
        static Step Frames(long n) {
            Step st;
            st.waitFrames = n;
            return st;
        }
    };

    struct Args {
        std::vector<std::string> tokens;  // tokens[0] is the command
        std::string line;                 // the line as written, comment removed
        std::vector<std::size_t> starts;  // where each token starts in line
        std::size_t Count() const { return tokens.size() - 1; }
        const std::string& operator[](std::size_t i) const { return tokens.at(i + 1); }
        // The rest of the line from argument i on, unquoted when it is one quoted token.
        std::string Rest(std::size_t i) const;
        // Argument i as a number of the range, into out; else the failure to return, which
        // names the argument and the command's usage.
        std::optional<Step> Number(std::size_t i, const NumberRange& range, double& out) const;
    };

    using Handler = std::function<Step(const Args&, ScenarioRunner&)>;
    struct Command {
        std::string usage;
        std::size_t minArgs;
        std::size_t maxArgs;  // SIZE_MAX for "the rest of the line"
        Handler run;
    };

    // Adds a command (later subsystems add theirs; a name registered twice keeps the latest).
    static void Register(std::string name, std::string usage, std::size_t minArgs,
                         std::size_t maxArgs, Handler run);
    static const std::map<std::string, Command>& Commands();

    explicit ScenarioRunner(GameSession& session) : session_(session) {}

    // Reads and checks every line; a malformed line is an error naming the file and line. Only
    // a regular file of at most kMaxFileBytes is read (a pipe or a device could block or never
    // end), as the content files are.
    bool Load(const std::filesystem::path& file, std::string& error);
    static constexpr std::size_t kMaxFileBytes = 1u << 20;  // far above any scenario
    bool LoadText(const std::string& text, const std::string& name, std::string& error);

    enum class State { Running, Finished, Failed };
    // Carries out commands until one waits; call before every frame.
    State Tick();
    State CurrentState() const { return state_; }
    // Whether a command's wait holds the scenario (a wait, frames, a hold, the autopilot).
    bool Waiting() const {
        return state_ == State::Running &&
               (waitUntilFrame_ >= 0 || waitUntilTime_ >= 0 || waitUntil_ != nullptr);
    }
    const std::string& Failure() const { return failure_; }
    // Fails the scenario from inside a command's wait, at the command's line (a pilot that
    // found a control it cannot reach); the wait should then end.
    void FailWait(const std::string& why);
    GameSession& Session() { return session_; }
    // Lines the runner prints (dump) go here; stdout by default.
    std::function<void(const std::string&)> print;

  private:
    struct Line {
        int number;
        Args args;
    };
    GameSession& session_;
    std::string name_;
    std::vector<Line> lines_;
    std::size_t next_ = 0;
    State state_ = State::Running;
    std::string failure_;
    double waitUntilTime_ = -1;
    long waitUntilFrame_ = -1;
    std::function<bool()> waitUntil_;
    double waitUntilDeadline_ = 0;
    std::function<void()> then_;
    int waitingLine_ = 0;
};

// The commands of the engine and the foundation: wait, frames, pause, resume,
// set-pref, load-scene, restart, expect-scene, expect-pref, expect-log, dump.
void RegisterCoreCommands();
// click, key, hold, expect-text.
void RegisterInputCommands();
// Every subsystem's scenario commands, state-dump sections, command-line options and boot
// hooks; app/subsystems.cpp lists them. Called once, before the command line is parsed.
void RegisterSubsystems();

}  // namespace app
