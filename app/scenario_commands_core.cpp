// Scenario commands of the foundation: time, application pause, preferences, scenes, the log,
// the state dump.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/game_session.h"
#include "app/parse.h"
#include "app/scenario.h"
#include "app/state_dump.h"
#include "content/level_data.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"

namespace app {
namespace {
using Args = ScenarioRunner::Args;
using Step = ScenarioRunner::Step;

// Walks the store's entries and returns the first one with this key, led by its stored form, so a
// failure message tells int 5 from text "5". A key that no entry has reads as absent.
std::string PrefAsText(const std::string& key) {
    for (const auto& e : engine::Prefs::Store().Entries()) {
        if (e.key != key) continue;
        return e.form == engine::PrefsStore::Form::Int ? "int " + std::to_string(e.intValue)
                                                       : "text \"" + e.textValue + "\"";
    }
    return "absent";
}

// As many frames as an hour has at a thousand frames a second.
constexpr NumberRange kFrameCount{0, 3600e3, true};

// Number returns a failure only when the argument is bad, and then the command hands it back as
// its own result; otherwise s holds the seconds, within kDuration.
Step Wait(const Args& a, ScenarioRunner&) {
    double s = 0;
    if (auto bad = a.Number(0, kDuration, s)) return *bad;
    return Step::Seconds(s);
}

// The count is read as a double but lies between 0 and 3,600,000, so the cast to long fits even
// where long has 32 bits.
Step Frames(const Args& a, ScenarioRunner&) {
    double n = 0;
    if (auto bad = a.Number(0, kFrameCount, n)) return *bad;
    return Step::Frames(static_cast<long>(n));
}

Step SetPref(const Args& a, ScenarioRunner&) {
    if (a[1] == "int") {
        int v = 0;
        // Parsed before anything is stored, so a bad integer leaves the entry as it was.
        if (!ToInt(a[2], v)) return Step::Fail("\"" + a[2] + "\" is not an integer");
        engine::Prefs::SetInt(a[0], v);
    } else if (a[1] == "text") {
        // Rest and not a[2], so an unquoted value of several words is stored whole: set-pref K
        // text two words stores "two words".
        engine::Prefs::SetString(a[0], a.Rest(2));
    } else {
        return Step::Fail("the form is int or text, not \"" + a[1] + "\"");
    }
    return {};
}

// Whether the save entry KEY holds want (an integer or a text), or is absent when want is
// "absent".
Step CheckPref(const std::string& key, const std::string& want) {
    const bool has = engine::Prefs::HasKey(key);
    // The word absent asks whether the key exists and is settled before any value is compared.
    if (want == "absent") {
        return has ? Step::Fail("expected " + key + " absent, found " + PrefAsText(key)) : Step{};
    }
    if (!has) return Step::Fail("expected " + key + " = " + want + ", found absent");
    // The entry's form is not known here, so both forms are read, with INT32_MIN and "\x01" as
    // fallbacks; a fallback that comes back counts as no value of that form.
    const int asInt = engine::Prefs::GetInt(key, INT32_MIN);
    const std::string asText = engine::Prefs::GetString(key, "\x01");
    int wantInt = 0;
    // A match in either form is enough: expect-pref K 7 accepts the integer 7 as well as the text
    // "7".
    const bool intMatch = asInt != INT32_MIN && ToInt(want, wantInt) && wantInt == asInt;
    const bool textMatch = asText != "\x01" && asText == want;
    if (!intMatch && !textMatch) {
        return Step::Fail("expected " + key + " = " + want + ", found " + PrefAsText(key));
    }
    return {};
}

Step ExpectPref(const Args& a, ScenarioRunner&) {
    return CheckPref(a[0], a.Rest(1));
}

// The same check for every shipped level, 1 to the last: "{level}" in the key is the level's
// number ("#" would start a comment).
Step ExpectPrefEachLevel(const Args& a, ScenarioRunner&) {
    constexpr std::string_view kLevel = "{level}";
    const std::string& pattern = a[0];
    // Finds the first {level} only; a later one in the same key stays as written.
    const std::size_t at = pattern.find(kLevel);
    if (at == std::string::npos) {
        return Step::BadArgument("the key has no {level} for the level number: \"" + pattern +
                                 "\"");
    }
    const std::string want = a.Rest(1);
    for (int level = 1; level <= game::LevelLibrary::Get().LastLevel(); ++level) {
        // A fresh copy of the pattern for each level, so the position found above stays right
        // however many digits the number has: "L{level}Done" gives "L9Done", then "L10Done".
        std::string key = pattern;
        key.replace(at, kLevel.size(), std::to_string(level));
        // Stops at the first level that fails; the message carries the expanded key, which tells
        // which level it was.
        if (Step s = CheckPref(key, want); !s.ok) return s;
    }
    return {};
}

Step ExpectScene(const Args& a, ScenarioRunner&) {
    const std::string& found = engine::Game().ActiveScene().name;
    if (found != a[0]) return Step::Fail("expected scene " + a[0] + ", found " + found);
    return {};
}

// Looks at the log as it is now and does not wait for a line to arrive; the failure quotes the
// newest line to show how far the run got.
Step ExpectLog(const Args& a, ScenarioRunner&) {
    const std::string text = a.Rest(0);
    if (engine::Log::Contains(text)) return {};
    const auto& lines = engine::Log::Lines();
    std::string last =
        lines.empty() ? "no log line at all" : "last line \"" + lines.back().text + "\"";
    return Step::Fail("no log line contains \"" + text + "\" (" + last + ")");
}

Step ExpectNoLog(const Args& a, ScenarioRunner&) {
    const std::string text = a.Rest(0);
    if (!engine::Log::Contains(text)) return {};
    return Step::Fail("a log line contains \"" + text + "\"");
}

Step LoadSceneCmd(const Args& a, ScenarioRunner&) {
    engine::Engine& e = engine::Game();
    int index = 0;
    // An argument that reads as an integer is taken as a build index and never as a name.
    const bool byIndex = ToInt(a[0], index);
    // The scene is looked up before the load is asked for, so a wrong name or index fails at this
    // command, with the usage shown.
    if (byIndex ? !e.HasScene(index) : !e.HasScene(a[0])) {
        return Step::BadArgument("no scene " + std::string(byIndex ? "with build index " : "") +
                                 "\"" + a[0] + "\" in the scene list");
    }
    if (byIndex) {
        e.LoadScene(index);
    } else {
        e.LoadScene(a[0]);
    }
    return Step::Frames(1);  // the load happens at the end of the next frame
}

Step Pause(const Args&, ScenarioRunner&) {
    engine::Game().SetApplicationPaused(true);
    return {};
}

Step Resume(const Args&, ScenarioRunner&) {
    engine::Game().SetApplicationPaused(false);
    return {};
}

Step Restart(const Args&, ScenarioRunner& runner) {
    runner.Session().Restart();
    return {};
}

// The text goes to the runner's print callback when one is set, and to standard output otherwise.
Step Dump(const Args&, ScenarioRunner& runner) {
    const std::string text = StateDump::Text();
    if (runner.print) {
        runner.print(text);
    } else {
        std::printf("%s\n", text.c_str());
    }
    return {};
}

// Ends the scenario through the step's finish flag, so no command after this line is carried out.
Step Quit(const Args&, ScenarioRunner&) {
    Step s;
    s.finish = true;
    return s;
}

}  // namespace

// The argument bounds must fit what the handlers index: Args::operator[] uses at(), which throws
// past the last token. SetPref reads a[2], so its minimum is 3.
void RegisterCoreCommands() {
    // The maximum for commands that take the rest of the line, so their text may hold blanks
    // without quotes.
    constexpr std::size_t kRest = SIZE_MAX;
    ScenarioRunner::Register("wait", "wait SECONDS", 1, 1, Wait);
    ScenarioRunner::Register("frames", "frames N", 1, 1, Frames);
    ScenarioRunner::Register("pause", "pause", 0, 0, Pause);
    ScenarioRunner::Register("resume", "resume", 0, 0, Resume);
    ScenarioRunner::Register("set-pref", "set-pref KEY int|text VALUE", 3, kRest, SetPref);
    ScenarioRunner::Register("expect-pref", "expect-pref KEY VALUE|absent", 2, kRest, ExpectPref);
    ScenarioRunner::Register("expect-pref-each-level", "expect-pref-each-level KEY VALUE|absent", 2,
                             kRest, ExpectPrefEachLevel);
    ScenarioRunner::Register("load-scene", "load-scene NAME|INDEX", 1, 1, LoadSceneCmd);
    ScenarioRunner::Register("restart", "restart", 0, 0, Restart);
    ScenarioRunner::Register("expect-scene", "expect-scene NAME", 1, 1, ExpectScene);
    ScenarioRunner::Register("expect-log", "expect-log TEXT", 1, kRest, ExpectLog);
    ScenarioRunner::Register("expect-no-log", "expect-no-log TEXT", 1, kRest, ExpectNoLog);
    ScenarioRunner::Register("dump", "dump", 0, 0, Dump);
    ScenarioRunner::Register("quit", "quit", 0, 0, Quit);
}

}  // namespace app
