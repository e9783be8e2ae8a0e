// Recorded runs and local records on the save store.
#include "game/progress/run_store.h"

#include <algorithm>
#include <climits>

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

std::optional<RunRecord> Load(const std::string& key, std::uint64_t levelMark) {
    // A blob larger than any run is refused by its size: it is never read into memory.
    const std::optional<engine::PrefsStore::Bytes> bytes =
        engine::Prefs::Store().GetBlob(key, kMaxRunBytes);
    if (!bytes) return std::nullopt;
    std::string error;
    std::optional<RunRecord> run = DecodeRun(*bytes, &error);
    if (!run) {
        engine::Log::Error("runs: the stored run \"" + key + "\" cannot be read (" + error + ")");
        return std::nullopt;
    }
    if (run->levelMark == 0 || run->levelMark != levelMark) {
        engine::Prefs::Store().DeleteBlob(key);
        engine::Log::Info("runs: the stored run \"" + key +
                          "\" was driven on another layout of its level and is dropped");
        return std::nullopt;
    }
    return run;
}

// What a completion can score. An entry outside its range (a damaged or hand-edited save: a
// negative time, two billion stars) is no record: no completion could beat it.
struct RecordRange {
    const char* field;
    int min;
    int max;
};
constexpr RecordRange kScoreRange{"score", 0, INT_MAX};
// A completion takes time; a run's time is kept up to two billion milliseconds.
constexpr RecordRange kTimeRange{"timeMs", 1, 2'000'000'000};
constexpr RecordRange kStarsRange{"stars", 0, kMaxRunStars};

std::optional<int> RecordField(int mode, int level, const RecordRange& range) {
    const std::string key = RecordKey(mode, level, range.field);
    if (!engine::Prefs::HasKey(key)) return std::nullopt;
    // An entry of the other form reads as INT_MIN, out of every range.
    const int value = engine::Prefs::GetInt(key, INT_MIN);
    if (value < range.min || value > range.max) return std::nullopt;
    return value;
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

bool RunStore::Save(const RunRecord& run) {
    if (run.poses.empty() || run.poses.size() > kMaxRunSteps) {
        engine::Log::Info("runs: the run of level " + std::to_string(run.level) + " has " +
                          std::to_string(run.poses.size()) + " steps and is not kept");
        return false;
    }
    const std::vector<std::uint8_t> bytes = EncodeRun(run);
    engine::PrefsStore& store = engine::Prefs::Store();
    const std::optional<RunRecord> best = Best(run.mode, run.level, run.levelMark);
    const bool isBest = !best || Beats(run, *best);
    if (isBest) store.SetBlob(BestKey(run.mode, run.level), bytes);
    store.SetBlob(LastKey(run.mode, run.level), bytes);
    return isBest;
}

std::optional<RunRecord> RunStore::Best(int mode, int level, std::uint64_t levelMark) {
    return Load(BestKey(mode, level), levelMark);
}

std::optional<RunRecord> RunStore::Last(int mode, int level, std::uint64_t levelMark) {
    return Load(LastKey(mode, level), levelMark);
}

LevelRecord RunStore::Record(int mode, int level) {
    LevelRecord r;
    const auto score = RecordField(mode, level, kScoreRange);
    const auto timeMs = RecordField(mode, level, kTimeRange);
    const auto stars = RecordField(mode, level, kStarsRange);
    r.set = score && timeMs && stars;
    if (!r.set) return r;
    r.score = *score;
    r.timeMs = *timeMs;
    r.stars = *stars;
    return r;
}

RecordNews RunStore::UpdateRecord(int mode, int level, int score, int timeMs, int stars) {
    RecordNews news;
    // A field out of range beats nothing and is replaced by the completion.
    const auto fold = [&](const RecordRange& range, int value, bool higherIsBetter, bool& beaten) {
        if (value < range.min || value > range.max) return;
        const auto old = RecordField(mode, level, range);
        beaten = old && (higherIsBetter ? value > *old : value < *old);
        if (!old || beaten) engine::Prefs::SetInt(RecordKey(mode, level, range.field), value);
    };
    fold(kScoreRange, score, true, news.score);
    fold(kTimeRange, timeMs, false, news.time);
    fold(kStarsRange, stars, true, news.stars);
    return news;
}

bool RunStore::GhostOn() {
    return GameSettings::Ghost();
}

}  // namespace game
