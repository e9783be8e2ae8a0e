/*
 * Runs a text script against the game, one command a line. Loading splits the text into lines of
 * tokens and checks each command's name and argument count against a process-wide registry, so
 * commands must be registered before a script is loaded. Tick, called before a frame, then runs
 * the lines in order until a Step waits, fails or finishes the script; a wait is kept in members
 * and tested again on the next tick. Once failed or finished, further ticks only repeat that
 * state.
 */
#include "app/scenario.h"

#include <cstdio>
#include <optional>
#include <sstream>

#include "app/game_session.h"
#include "engine/core/regular_file.h"
#include "engine/core/time.h"

namespace app {
namespace {
std::map<std::string, ScenarioRunner::Command>& Registry() {
    static std::map<std::string, ScenarioRunner::Command> commands;
    return commands;
}

// Splits a line into tokens; double quotes group blanks. Returns false on an open quote.
bool Tokenize(const std::string& line, ScenarioRunner::Args& args) {
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i >= line.size()) break;
        // Offsets are kept for Rest and point at the opening quote: tap "Lucky Box" gives starts 0
        // and 4, tokens tap and Lucky Box.
        args.starts.push_back(i);
        std::string token;
        if (line[i] == '"') {
            const std::size_t close = line.find('"', i + 1);
            if (close == std::string::npos) return false;
            token = line.substr(i + 1, close - i - 1);
            // The closing quote ends the token even with no blank after it, so "a"b gives two
            // tokens, a and b.
            i = close + 1;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t')
                token += line[i++];
        }
        args.tokens.push_back(token);
    }
    return true;
}

// A # between quotes is text: tap "Box #1" # first loses only its last part. An open quote hides
// any # after it and is left for Tokenize to report.
std::string StripComment(const std::string& raw) {
    bool quoted = false;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '"') quoted = !quoted;
        if (raw[i] == '#' && !quoted) return raw.substr(0, i);
    }
    return raw;
}
}  // namespace

std::string ScenarioRunner::Args::Rest(std::size_t i) const {
    if (i + 1 >= tokens.size()) return {};
    std::string rest = line.substr(starts[i + 1]);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r')) {
        rest.pop_back();
    }
    // A single quoted last argument comes back without its quotes; anything longer stays as
    // written, so one "two three" keeps its quotes and spacing.
    if (i + 2 == tokens.size() && rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') {
        return tokens[i + 1];
    }
    return rest;
}

// The result is inverted: nullopt means out holds the number, while a Step is the failure for the
// handler to return. A missing argument makes at() throw, so an optional one needs a count check
// first.
std::optional<ScenarioRunner::Step> ScenarioRunner::Args::Number(std::size_t i,
                                                                 const NumberRange& range,
                                                                 double& out) const {
    const auto v = ParseNumber(tokens.at(i + 1), range);
    if (!v) return Step::BadArgument(RefusalOf(tokens.at(i + 1), range));
    out = *v;
    return std::nullopt;
}

void ScenarioRunner::Register(std::string name, std::string usage, std::size_t minArgs,
                              std::size_t maxArgs, Handler run) {
    Registry()[std::move(name)] = Command{std::move(usage), minArgs, maxArgs, std::move(run)};
}

const std::map<std::string, ScenarioRunner::Command>& ScenarioRunner::Commands() {
    return Registry();
}

bool ScenarioRunner::Load(const std::filesystem::path& file, std::string& error) {
    std::string why;
    const std::optional<std::string> text = engine::ReadRegularFile(file, kMaxFileBytes, &why);
    if (!text) {
        error = "cannot read scenario " + file.string() + ": " + why;
        return false;
    }
    return LoadText(*text, file.string(), error);
}

bool ScenarioRunner::LoadText(const std::string& text, const std::string& name,
                              std::string& error) {
    name_ = name;
    lines_.clear();
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        // getline leaves the carriage return of a Windows line ending, and Tokenize, which splits
        // only at blanks and tabs, would make it part of the last token.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        Line line{number, {}};
        line.args.line = StripComment(raw);
        if (!Tokenize(line.args.line, line.args)) {
            error = name + ":" + std::to_string(number) + ": unclosed quote";
            return false;
        }
        if (line.args.tokens.empty()) continue;
        const auto it = Registry().find(line.args.tokens[0]);
        if (it == Registry().end()) {
            error = name + ":" + std::to_string(number) + ": unknown command \"" +
                    line.args.tokens[0] + "\"";
            return false;
        }
        const std::size_t n = line.args.Count();
        if (n < it->second.minArgs || n > it->second.maxArgs) {
            error = name + ":" + std::to_string(number) + ": malformed line \"" + raw +
                    "\"; usage: " + it->second.usage;
            return false;
        }
        lines_.push_back(std::move(line));
    }
    return true;
}

void ScenarioRunner::FailWait(const std::string& why) {
    failure_ = name_ + ":" + std::to_string(waitingLine_) + ": " + why;
    state_ = State::Failed;
}

ScenarioRunner::State ScenarioRunner::Tick() {
    if (state_ != State::Running) return state_;
    // A wait that is not over yet holds the scenario.
    if (waitUntilFrame_ >= 0) {
        if (engine::Time::FrameCount() < waitUntilFrame_) return state_;
        waitUntilFrame_ = -1;
    }
    if (waitUntilTime_ >= 0) {
        // The 1e-7 allows for rounding in the clock; without it a wait could last one frame too
        // long.
        if (engine::Time::UnscaledTime() + 1e-7 < waitUntilTime_) return state_;
        waitUntilTime_ = -1;
    }
    if (waitUntil_) {
        // The condition is asked before the deadline, so one that comes true on the very last tick
        // still passes. A deadline of 0 means none.
        if (!waitUntil_()) {
            if (waitUntilDeadline_ > 0 && engine::Time::UnscaledTime() >= waitUntilDeadline_) {
                failure_ = name_ + ":" + std::to_string(waitingLine_) + ": timed out";
                state_ = State::Failed;
            }
            return state_;
        }
        waitUntil_ = nullptr;
        // The condition may have called FailWait and then returned true, which must not let the
        // script go on.
        if (state_ == State::Failed) return state_;
    }
    if (then_) {
        auto then = std::move(then_);
        then_ = nullptr;
        then();
    }
    while (next_ < lines_.size()) {
        // next_ moves on before the command runs, so after a wait the script resumes at the
        // following line.
        const Line& line = lines_[next_++];
        const Command& cmd = Registry().at(line.args.tokens[0]);
        Step step = cmd.run(line.args, *this);
        if (!step.ok) {
            failure_ = name_ + ":" + std::to_string(line.number) + ": " + line.args.tokens[0] +
                       ": " + step.error;
            if (step.showUsage) failure_ += "; usage: " + cmd.usage;
            state_ = State::Failed;
            return state_;
        }
        if (step.finish) {
            state_ = State::Finished;
            return state_;
        }
        const bool waits = step.waitFrames > 0 || step.waitSeconds > 0 || step.waitUntil;
        if (!waits) {
            if (step.then) step.then();
            continue;
        }
        // Kept until the wait is over. If a step sets several waits only one counts: frames before
        // seconds, seconds before a condition.
        then_ = std::move(step.then);
        if (step.waitFrames > 0) {
            waitUntilFrame_ = engine::Time::FrameCount() + step.waitFrames;
            return state_;
        }
        if (step.waitSeconds > 0) {
            waitUntilTime_ = engine::Time::UnscaledTime() + step.waitSeconds;
            return state_;
        }
        if (step.waitUntil) {
            waitUntil_ = std::move(step.waitUntil);
            waitingLine_ = line.number;
            waitUntilDeadline_ = step.waitUntilTimeout > 0
                                     ? engine::Time::UnscaledTime() + step.waitUntilTimeout
                                     : 0;
            return state_;
        }
    }
    // Reached only when the last command did not wait; a final wait has to end first. An empty
    // script finishes on its first tick.
    if (next_ >= lines_.size()) state_ = State::Finished;
    return state_;
}

}  // namespace app
