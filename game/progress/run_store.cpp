// Recorded runs and local records on the save store.
#include "game/progress/run_store.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "game/progress/game_settings.h"

namespace game {
namespace {

// Mode comes before level: mode 1, level 12 gives "run.1.12.best". The dots keep that apart from
// mode 11, level 2.
std::string RunKey(int mode, int level, const char* which) {
    return "run." + std::to_string(mode) + "." + std::to_string(level) + "." + which;
}

std::string RecordKey(int mode, int level, const char* field) {
    return "tp.records." + std::to_string(mode) + "." + std::to_string(level) + "." + field;
}

// An absent run gives nullopt silently, an undecodable one gives nullopt with a logged error;
// callers see no difference between the two.
std::optional<RunRecord> Load(const std::string& key) {
    const std::optional<engine::PrefsStore::Bytes> bytes = engine::Prefs::Store().GetBlob(key);
    if (!bytes) return std::nullopt;
    std::string error;
    std::optional<RunRecord> run = DecodeRun(*bytes, &error);
    if (!run)
        engine::Log::Error("runs: the stored run \"" + key + "\" cannot be read (" + error + ")");
    return run;
}

// Score decides first, and time only breaks a tie: 500 points in 61 s beats 500 in 63 s but loses
// to 501 in 90 s. A full tie does not beat, so the older best stays.
bool Beats(const RunRecord& run, const RunRecord& best) {
    return run.score > best.score || (run.score == best.score && run.timeMs < best.timeMs);
}

}  // namespace

std::string RunStore::BestKey(int mode, int level) {
    return RunKey(mode, level, "best");
}

std::string RunStore::LastKey(int mode, int level) {
    return RunKey(mode, level, "last");
}

// Returns whether the run became the best one. The level's record entries are not touched here;
// UpdateRecord keeps those.
bool RunStore::Save(const RunRecord& run) {
    if (run.poses.empty() || run.poses.size() > kMaxRunSteps) {
        engine::Log::Info("runs: the run of level " + std::to_string(run.level) + " has " +
                          std::to_string(run.poses.size()) + " steps and is not kept");
        return false;
    }
    const std::vector<std::uint8_t> bytes = EncodeRun(run);
    engine::PrefsStore& store = engine::Prefs::Store();
    const std::optional<RunRecord> best = Best(run.mode, run.level);
    // A stored best that cannot be decoded counts as none, so the new run replaces it.
    const bool isBest = !best || Beats(run, *best);
    if (isBest) store.SetBlob(BestKey(run.mode, run.level), bytes);
    store.SetBlob(LastKey(run.mode, run.level), bytes);
    return isBest;
}

std::optional<RunRecord> RunStore::Best(int mode, int level) {
    return Load(BestKey(mode, level));
}

std::optional<RunRecord> RunStore::Last(int mode, int level) {
    return Load(LastKey(mode, level));
}

LevelRecord RunStore::Record(int mode, int level) {
    LevelRecord r;
    // The score entry alone marks that a record exists; without it the other two are not looked
    // at.
    r.set = engine::Prefs::HasKey(RecordKey(mode, level, "score"));
    if (!r.set) return r;
    r.score = engine::Prefs::GetInt(RecordKey(mode, level, "score"));
    r.timeMs = std::max(0, engine::Prefs::GetInt(RecordKey(mode, level, "timeMs")));
    r.stars = std::max(0, engine::Prefs::GetInt(RecordKey(mode, level, "stars")));
    return r;
}

// Each figure is kept separately, so a record can combine several runs: against 500 points in
// 60000 ms, a run of 450 in 58000 ms stores only its time. A first record stores all three but
// sets no news, as there was nothing to improve on.
RecordNews RunStore::UpdateRecord(int mode, int level, int score, int timeMs, int stars) {
    const LevelRecord old = Record(mode, level);
    RecordNews news;
    if (old.set) {
        news.score = score > old.score;
        news.time = timeMs < old.timeMs;
        news.stars = stars > old.stars;
    }
    if (!old.set || news.score) engine::Prefs::SetInt(RecordKey(mode, level, "score"), score);
    if (!old.set || news.time) engine::Prefs::SetInt(RecordKey(mode, level, "timeMs"), timeMs);
    if (!old.set || news.stars) engine::Prefs::SetInt(RecordKey(mode, level, "stars"), stars);
    return news;
}

bool RunStore::GhostOn() {
    return GameSettings::Ghost();
}

}  // namespace game
