// The stored form of recorded runs, the runs and records in the save data, and a game killed
// while it stores runs.
#include "game/progress/run_record.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/prefs/prefs_store.h"
#include "game/progress/game_settings.h"
#include "game/progress/run_store.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// The mark of the level files the sample runs were driven on.
constexpr std::uint64_t kMark = 0x9e37'79b9'7f4a'7c15ull;

// A drive that speeds up, turns, stops and stands: smooth stretches and sudden changes.
RunRecord SampleRun(int level, std::size_t steps, int score = 1200) {
    RunRecord run;
    run.level = level;
    run.levelMark = kMark;
    run.mode = 1;
    run.carMode = 2;
    run.vehicle = 4;
    run.score = score;
    run.timeMs = static_cast<int>(steps * 20);
    run.stars = 3;
    float x = -3.5f, z = 0, heading = 0, speed = 0;
    for (std::size_t i = 0; i < steps; ++i) {
        if (i < steps / 2)
            speed = std::min(speed + 0.01f, 0.4f);
        else if (i < steps * 3 / 4)
            speed = std::max(speed - 0.02f, 0.f);
        heading += i % 300 < 100 ? 0.004f : 0;
        x += std::sin(heading) * speed;
        z += std::cos(heading) * speed;
        RunPose p;
        p.position = {x, 0.51f + 0.002f * std::sin(static_cast<float>(i) * 0.3f), z};
        p.rotation = glm::angleAxis(heading, engine::Vec3(0, 1, 0));
        run.poses.push_back(p);
    }
    return run;
}

// Compares raw bytes, since == on floats takes 0 and -0 for equal and would let a lost sign pass.
// Comparing the members one by one keeps any padding between them out of the result.
bool SameBits(const RunPose& a, const RunPose& b) {
    return std::memcmp(&a.position, &b.position, sizeof a.position) == 0 &&
           std::memcmp(&a.rotation, &b.rotation, sizeof a.rotation) == 0;
}

void ExpectSameRun(const RunRecord& got, const RunRecord& want) {
    EXPECT_EQ(got.level, want.level);
    EXPECT_EQ(got.mode, want.mode);
    EXPECT_EQ(got.carMode, want.carMode);
    EXPECT_EQ(got.vehicle, want.vehicle);
    EXPECT_EQ(got.score, want.score);
    EXPECT_EQ(got.timeMs, want.timeMs);
    EXPECT_EQ(got.stars, want.stars);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(got.step), std::bit_cast<std::uint32_t>(want.step));
    EXPECT_EQ(got.levelMark, want.levelMark);
    ASSERT_EQ(got.poses.size(), want.poses.size());
    for (std::size_t i = 0; i < got.poses.size(); ++i)
        ASSERT_TRUE(SameBits(got.poses[i], want.poses[i])) << "step " << i;
}

// ---- the stored form ----

TEST(RunRecordTest, DecodingGivesBackEveryBitAndTheDriveStaysCompact) {
    const RunRecord run = SampleRun(3, 9000);  // three minutes of steps
    const std::vector<std::uint8_t> bytes = EncodeRun(run);
    std::string error;
    const std::optional<RunRecord> back = DecodeRun(bytes, &error);
    ASSERT_TRUE(back) << error;
    ExpectSameRun(*back, run);
    // Seven floats of 4 bytes for 9000 poses are 252,000 bytes raw, so the bound holds only if a
    // pose takes about 22 bytes or less on average.
    EXPECT_LT(bytes.size(), 200'000u);
}

// Values a smooth drive never has: both zeros, sign changes, the smallest and largest floats,
// and jumps from one end of the range to the other between steps.
TEST(RunRecordTest, AwkwardFloatsSurviveExactly) {
    const float values[] = {0.f,
                            -0.f,
                            1e-45f,
                            -1e-45f,
                            std::numeric_limits<float>::max(),
                            -std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::min(),
                            -1.f,
                            1.f};
    RunRecord run;
    for (const float a : values) {
        for (const float b : values) {
            RunPose p;
            p.position = {a, b, -a};
            // Not a unit quaternion, so a coder that normalised rotations or rebuilt one component
            // from the others would fail here.
            p.rotation = engine::Quat(b, a, -b, a);
            run.poses.push_back(p);
        }
    }
    const std::optional<RunRecord> back = DecodeRun(EncodeRun(run));
    ASSERT_TRUE(back);
    ExpectSameRun(*back, run);
}

TEST(RunRecordTest, EmptyRunRoundTrips) {
    const std::optional<RunRecord> back = DecodeRun(EncodeRun(RunRecord{}));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->poses.empty());
}

// The bytes a run was stored as before runs were marked: version 1, no level mark after the
// step.
std::vector<std::uint8_t> UnmarkedBytes(const RunRecord& run) {
    RunRecord bare = run;
    bare.poses.clear();
    std::vector<std::uint8_t> v = EncodeRun(run);
    const std::size_t markAt = EncodeRun(bare).size() - 1 - 8;  // before the pose count (1 byte)
    v.erase(v.begin() + static_cast<long>(markAt), v.begin() + static_cast<long>(markAt) + 8);
    v[4] = 1;
    return v;
}

TEST(RunRecordTest, ARunOfTheUnmarkedVersionReadsWithNoMark) {
    const RunRecord run = SampleRun(4, 60);
    std::string error;
    const std::optional<RunRecord> back = DecodeRun(UnmarkedBytes(run), &error);
    ASSERT_TRUE(back) << error;
    RunRecord want = run;
    want.levelMark = 0;
    ExpectSameRun(*back, want);
}

TEST(RunRecordTest, DamagedBytesAreRefusedWithAReason) {
    const std::vector<std::uint8_t> good = EncodeRun(SampleRun(1, 40));
    // The header ends with the pose count; a record of the same header without poses ends there.
    RunRecord bare = SampleRun(1, 40);
    bare.poses.clear();
    // The count 0 takes one byte, so header - 1 is where the pose count starts. Cases below copy
    // good up to there and append a count of their own.
    const std::size_t header = EncodeRun(bare).size();
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}, "truncated"});
    cases.push_back({"other tag", {'P', 'N', 'G', ' ', 1, 0}, "not a recorded run"});
    auto v = good;
    v[4] = 9;
    cases.push_back({"unknown version", v, "unknown version 9"});
    cases.push_back({"cut short", {good.begin(), good.end() - 3}, "truncated in a pose"});
    v = good;
    v.push_back(0);
    cases.push_back({"trailing byte", v, "bytes after the last pose"});
    // Writes n in groups of seven bits, lowest first, with the top bit set on all bytes but the
    // last. 300 becomes 0xac 0x02: its low seven bits are 0x2c, marked with 0x80, and 2 remains.
    const auto varint = [](std::vector<std::uint8_t>& out, std::uint64_t n) {
        for (; n >= 0x80; n >>= 7)
            out.push_back(static_cast<std::uint8_t>(n | 0x80));
        out.push_back(static_cast<std::uint8_t>(n));
    };
    // More poses than a run may hold.
    std::vector<std::uint8_t> h(good.begin(), good.begin() + static_cast<long>(header) - 1);
    varint(h, kMaxRunSteps + 1);
    cases.push_back({"too many poses", h, "the pose count out of range"});
    v = {good.begin(), good.begin() + static_cast<long>(header) - 1};
    v.push_back(1);  // one pose
    // Seven numbers make a pose, three of position and four of rotation. Zigzag coding doubles a
    // value that is not negative, hence the shift by one.
    for (int k = 0; k < 7; ++k)
        varint(v, std::uint64_t{0x7f80'0000} << 1);  // +infinity's bits, zigzagged
    cases.push_back({"infinite pose", v, "not finite"});
    v = {good.begin(), good.begin() + static_cast<long>(header) - 1};
    v.push_back(1);
    // Each 0xff says that another byte follows. Ten groups of seven bits already cover 64 bits, so
    // a number that goes on after the tenth byte is refused.
    for (int i = 0; i < 11; ++i)
        v.push_back(0xff);
    cases.push_back({"overlong number", v, "overlong"});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(DecodeRun(c.bytes, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

// ---- runs and records in the save data ----

class RunStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Starts each test on a fresh store and an empty log, so that a Contains check sees only
        // lines of its own test.
        engine::Prefs::Use(nullptr);
        engine::Log::Clear();
    }
};

TEST_F(RunStoreTest, TheBestRunIsTheHighestScoreAndTheLastIsAlwaysKept) {
    EXPECT_FALSE(RunStore::Best(1, 2, kMark));
    const RunRecord first = SampleRun(2, 100, 500);
    EXPECT_TRUE(RunStore::Save(first));
    RunRecord lower = SampleRun(2, 120, 400);
    EXPECT_FALSE(RunStore::Save(lower));
    ExpectSameRun(*RunStore::Best(1, 2, kMark), first);
    ExpectSameRun(*RunStore::Last(1, 2, kMark), lower);

    RunRecord sameScoreSooner = SampleRun(2, 90, 500);
    EXPECT_TRUE(RunStore::Save(sameScoreSooner));
    ExpectSameRun(*RunStore::Best(1, 2, kMark), sameScoreSooner);
    EXPECT_FALSE(RunStore::Save(SampleRun(2, 95, 500)));  // as high but slower
    EXPECT_TRUE(RunStore::Save(SampleRun(2, 300, 900)));
    EXPECT_EQ(RunStore::Best(1, 2, kMark)->score, 900);

    // Per level and per mode.
    EXPECT_FALSE(RunStore::Best(1, 3, kMark));
    EXPECT_FALSE(RunStore::Best(2, 2, kMark));
}

TEST_F(RunStoreTest, RunsWithoutPosesOrTooLongAreNotKept) {
    EXPECT_FALSE(RunStore::Save(SampleRun(5, 0)));
    EXPECT_FALSE(RunStore::Save(SampleRun(5, kMaxRunSteps + 1)));
    EXPECT_FALSE(RunStore::Best(1, 5, kMark));
    EXPECT_FALSE(RunStore::Last(1, 5, kMark));
}

TEST_F(RunStoreTest, AnUnreadableBestIsLoggedAndReplacedByTheNextRun) {
    const std::uint8_t junk[] = {1, 2, 3};
    engine::Prefs::Store().SetBlob(RunStore::BestKey(1, 7), junk);
    EXPECT_FALSE(RunStore::Best(1, 7, kMark));
    EXPECT_TRUE(engine::Log::Contains("runs: the stored run \"run.1.7.best\" cannot be read"));
    EXPECT_TRUE(RunStore::Save(SampleRun(7, 10, 1)));
    EXPECT_EQ(RunStore::Best(1, 7, kMark)->score, 1);
}

// A run stored on another layout of its level (another mark, or none: stored before runs were
// marked) would drive through the level as it is now: it is dropped from the save when asked
// for, the level's records stay, and the next completion is the best. A run of the level as it
// is stays.
TEST_F(RunStoreTest, ARunOfAChangedLevelIsDroppedAndItsRecordsStay) {
    const auto storeAs = [](const char* key, std::vector<std::uint8_t> bytes) {
        engine::Prefs::Store().SetBlob(key, bytes);
    };
    const RunRecord run = SampleRun(8, 50, 700);
    RunRecord other = run;
    other.levelMark = kMark + 1;
    struct Case {
        const char* name;
        std::vector<std::uint8_t> stored;
        bool kept;
    };
    const Case cases[] = {
        {"the same layout", EncodeRun(run), true},
        {"another layout", EncodeRun(other), false},
        {"a run stored before the marks", UnmarkedBytes(run), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Prefs::Use(nullptr);
        engine::Log::Clear();
        RunStore::UpdateRecord(1, 8, 700, 1000, 3);
        storeAs("run.1.8.best", c.stored);
        storeAs("run.1.8.last", c.stored);

        EXPECT_EQ(RunStore::Best(1, 8, kMark).has_value(), c.kept);
        EXPECT_EQ(RunStore::Last(1, 8, kMark).has_value(), c.kept);
        for (const char* key : {"run.1.8.best", "run.1.8.last"})
            EXPECT_EQ(engine::Prefs::Store().GetBlob(key).has_value(), c.kept) << key;
        EXPECT_EQ(engine::Log::Contains("was driven on another layout"), !c.kept);
        EXPECT_EQ(RunStore::Record(1, 8).score, 700);

        // A lower score than the stored run's becomes the best only where that run is gone.
        EXPECT_EQ(RunStore::Save(SampleRun(8, 40, 100)), !c.kept);
        EXPECT_EQ(RunStore::Best(1, 8, kMark)->score, c.kept ? 700 : 100);
    }
}

TEST_F(RunStoreTest, RecordsKeepTheBestOfEachAndSayWhatWasBeaten) {
    EXPECT_FALSE(RunStore::Record(1, 4).set);
    struct Step {
        int score, timeMs, stars;
        bool newScore, newTime, newStars;
    };
    // Each step is judged against what the earlier ones left. The third beats 800 points but not
    // 40,000 ms, so only the score changes; the record can thus combine values from different
    // completions.
    const Step steps[] = {
        {800, 40'000, 3, false, false, false},  // the first completion beats nothing
        {700, 45'000, 2, false, false, false},  // worse in all
        {900, 41'000, 3, true, false, false},  {900, 39'500, 5, false, true, true},
        {900, 39'500, 5, false, false, false},  // a tie is no record
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.score);
        const RecordNews news = RunStore::UpdateRecord(1, 4, s.score, s.timeMs, s.stars);
        EXPECT_EQ(news.score, s.newScore);
        EXPECT_EQ(news.time, s.newTime);
        EXPECT_EQ(news.stars, s.newStars);
    }
    const LevelRecord r = RunStore::Record(1, 4);
    EXPECT_TRUE(r.set);
    EXPECT_EQ(r.score, 900);
    EXPECT_EQ(r.timeMs, 39'500);
    EXPECT_EQ(r.stars, 5);
    EXPECT_EQ(engine::Prefs::GetInt("tp.records.1.4.timeMs"), 39'500);
    EXPECT_FALSE(RunStore::Record(2, 4).set);
}

// Records no completion could have set (a damaged or hand-edited save) are ignored, the level
// shows none, and the next completion replaces them (beating nothing); the records in range stay.
TEST_F(RunStoreTest, RecordsOutOfRangeAreIgnoredAndReplacedByTheNextCompletion) {
    struct Case {
        const char* name;
        void (*tamper)();
        bool score, timeMs, stars;  // which the completion replaces
    };
    using engine::Prefs;
    const Case cases[] = {
        {"a negative time", [] { Prefs::SetInt("tp.records.1.4.timeMs", -5); }, false, true, false},
        {"no time at all", [] { Prefs::SetInt("tp.records.1.4.timeMs", 0); }, false, true, false},
        {"a time of text", [] { Prefs::SetString("tp.records.1.4.timeMs", "fast"); }, false, true,
         false},
        {"a time gone", [] { Prefs::Store().DeleteKey("tp.records.1.4.timeMs"); }, false, true,
         false},
        {"more stars than a level has", [] { Prefs::SetInt("tp.records.1.4.stars", 2147483647); },
         false, false, true},
        {"negative stars", [] { Prefs::SetInt("tp.records.1.4.stars", -1); }, false, false, true},
        {"a negative score", [] { Prefs::SetInt("tp.records.1.4.score", -100); }, true, false,
         false},
        {"a negative time and endless stars",
         [] {
             Prefs::SetInt("tp.records.1.4.timeMs", -5);
             Prefs::SetInt("tp.records.1.4.stars", 2147483647);
         },
         false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Prefs::Use(nullptr);
        RunStore::UpdateRecord(1, 4, 900, 40'000, 3);
        c.tamper();
        EXPECT_FALSE(RunStore::Record(1, 4).set);

        // A completion worse than every record in range.
        const RecordNews news = RunStore::UpdateRecord(1, 4, 800, 50'000, 2);
        EXPECT_FALSE(news.Any());
        const LevelRecord r = RunStore::Record(1, 4);
        ASSERT_TRUE(r.set);
        EXPECT_EQ(r.score, c.score ? 800 : 900);
        EXPECT_EQ(r.timeMs, c.timeMs ? 50'000 : 40'000);
        EXPECT_EQ(r.stars, c.stars ? 2 : 3);

        // From then on they are records as any other.
        EXPECT_TRUE(RunStore::UpdateRecord(1, 4, 800, 30'000, 2).time);
    }
}

// A stored run far larger than any run can be (a damaged or hand-made save) is refused by its
// size, without its bytes being read, and the next completion replaces it; the longest run of
// the least predictable poses is within that size.
TEST_F(RunStoreTest, AStoredRunLargerThanAnyRunIsRefusedUnread) {
    const fs::path dir =
        fs::temp_directory_path() / ("trailpark_huge_run_" + std::to_string(getpid()));
    fs::remove_all(dir);
    auto store = engine::PrefsStore::Open(dir / "prefs.db");
    engine::Prefs::Use(store.get());
    store->SetInt("Coins", 1);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "prefs.db").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(other, "INSERT INTO blobs VALUES ('run.1.6.best', zeroblob(64 * 1024 * 1024))",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(other);

    sqlite3_memory_highwater(1);
    EXPECT_FALSE(RunStore::Best(1, 6, kMark));
    EXPECT_LT(sqlite3_memory_highwater(0), 4 << 20) << "the blob was read";
    EXPECT_TRUE(engine::Log::Contains("\"run.1.6.best\""));
    EXPECT_TRUE(RunStore::Save(SampleRun(6, 50, 10)));
    EXPECT_EQ(RunStore::Best(1, 6, kMark)->score, 10);

    // Every channel jumps to an unrelated value at every step: nothing is predicted.
    RunRecord wild = SampleRun(6, 0, 20);
    std::uint32_t bits = 12345;
    const auto next = [&] {
        float f = 0;
        do {
            bits = bits * 1664525u + 1013904223u;
            f = std::bit_cast<float>(bits);
        } while (!std::isfinite(f));
        return f;
    };
    for (std::size_t i = 0; i < kMaxRunSteps; ++i)
        wild.poses.push_back({{next(), next(), next()}, {next(), next(), next(), next()}});
    EXPECT_LE(EncodeRun(wild).size(), kMaxRunBytes);
    EXPECT_TRUE(RunStore::Save(wild));
    ExpectSameRun(*RunStore::Best(1, 6, kMark), wild);

    engine::Prefs::Use(nullptr);
    store.reset();
    fs::remove_all(dir);
}

TEST_F(RunStoreTest, TheGhostIsOnUnlessTheSettingSaysOff) {
    EXPECT_TRUE(RunStore::GhostOn());
    GameSettings::SetGhost(false);
    EXPECT_FALSE(RunStore::GhostOn());
    GameSettings::SetGhost(true);
    EXPECT_TRUE(RunStore::GhostOn());
}

// ---- a game killed while it stores runs ----

std::string IntegrityCheck(const fs::path& db) {
    sqlite3* conn = nullptr;
    std::string verdict = "cannot open";
    // Read-only, so a missing file is an error and is not created as an empty database that would
    // pass the check.
    if (sqlite3_open_v2(db.c_str(), &conn, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(conn, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(conn);
    return verdict;
}

// Runs of two levels are stored; then the game keeps completing a third level, storing each
// run, and is killed at some moment of that. The file is whole, the earlier runs read back bit
// for bit, and the third level's runs are either absent or whole.
TEST(RunStoreKillTest, AKillWhileStoringLeavesEarlierRunsIntact) {
    const fs::path dir =
        fs::temp_directory_path() / ("trailpark_runs_kill_" + std::to_string(getpid()));
    fs::remove_all(dir);
    const fs::path db = dir / "prefs.db";
    const RunRecord one = SampleRun(1, 3000, 100);
    const RunRecord two = SampleRun(2, 5000, 200);
    for (const int killAfterMs : {0, 3, 15, 40}) {
        SCOPED_TRACE(killAfterMs);
        fs::remove_all(dir);
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            close(ready[0]);
            auto store = engine::PrefsStore::Open(db);
            engine::Prefs::Use(store.get());
            RunStore::Save(one);
            RunStore::Save(two);
            const char go = 1;
            if (write(ready[1], &go, 1) != 1) _exit(3);
            for (int score = 1;; ++score) {
                RunStore::Save(SampleRun(3, 4000 + static_cast<std::size_t>(score % 7), score));
                RunStore::UpdateRecord(1, 3, score, 1000, 3);
            }
        }
        close(ready[1]);
        char go = 0;
        ASSERT_EQ(read(ready[0], &go, 1), 1);
        close(ready[0]);
        usleep(static_cast<useconds_t>(killAfterMs) * 1000);
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        EXPECT_EQ(IntegrityCheck(db), "ok");
        auto store = engine::PrefsStore::Open(db);
        engine::Prefs::Use(store.get());
        const auto best1 = RunStore::Best(1, 1, kMark);
        const auto best2 = RunStore::Best(1, 2, kMark);
        ASSERT_TRUE(best1 && best2);
        ExpectSameRun(*best1, one);
        ExpectSameRun(*best2, two);
        for (const auto& third : {RunStore::Best(1, 3, kMark), RunStore::Last(1, 3, kMark)}) {
            if (third) {
                EXPECT_EQ(third->level, 3);
            }
        }
        EXPECT_FALSE(engine::Log::Contains("cannot be read"));
        engine::Prefs::Use(nullptr);
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace game
