#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/progress/run_record.h"

namespace game {

// A level's local records: the best score, the best (shortest) time and the most stars of all
// its completions in one car mode.
struct LevelRecord {
    bool set = false;  // the level has been completed, and all three records are in range
    int score = 0;
    int timeMs = 0;
    int stars = 0;
};

// Which records a completion beat (none on a level's first completion: nothing was there to
// beat).
struct RecordNews {
    bool score = false;
    bool time = false;
    bool stars = false;
    bool Any() const { return score || time || stars; }
};

// Recorded runs and local records in the save data. Runs are binary entries of the store
// ("run.<mode>.<level>.best" and "run.<mode>.<level>.last"), each committed in one write when
// the run completes, so a killed game loses at most the run it was playing. Records are the
// entries "tp.records.<mode>.<level>.score", ".timeMs" and ".stars".
//
// Each run carries the mark of the level file it was driven on. A stored run of another mark
// (the level has changed since, or the run is older than the marks) would drive through the
// new layout: it is dropped from the save when it is asked for, and the level's records stay.
class RunStore {
  public:
    static std::string BestKey(int mode, int level);
    static std::string LastKey(int mode, int level);

    // Keeps a completed run as its level's last run, and as its best when it beats the stored
    // best (a higher score, or the same score sooner) or there is no readable best of its
    // level mark. True when it became the best. A run of no poses or of more than kMaxRunSteps
    // is not kept.
    static bool Save(const RunRecord& run);
    // The stored run of the level as its file is now (`levelMark`), or nullopt when there is
    // none, it cannot be read (logged) or it was driven on another layout (dropped, logged).
    static std::optional<RunRecord> Best(int mode, int level, std::uint64_t levelMark);
    static std::optional<RunRecord> Last(int mode, int level, std::uint64_t levelMark);

    // A record out of its range (a negative time, more stars than a level can give: a damaged
    // or hand-edited save) is ignored, as if the level had none, and the next completion
    // replaces it.
    static LevelRecord Record(int mode, int level);
    // Folds a completion into the level's records and says which it beat (a record out of
    // range beats nothing).
    static RecordNews UpdateRecord(int mode, int level, int score, int timeMs, int stars);

    // Whether the best run of a level drives along as a ghost ("tp.settings.ghost", default on).
    static bool GhostOn();
};

}  // namespace game
