// Recording a run, the stored best run as a ghost in the next attempt, the replay after a
// completion with its controls and camera, and the level's records on the page.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "app/runs_subsystem.h"
#include "app/state_dump.h"
#include "engine/physics/collider.h"
#include "engine/prefs/prefs_store.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/text.h"
#include "game/play/run_director.h"
#include "game/play/run_playback.h"
#include "game/progress/game_settings.h"
#include "game/progress/run_store.h"
#include "game/vehicle/motion_wheels.h"
#include "sdk/drive/camera_rig.h"
#include "tests/game/play/ingame_fixture.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using Poses = std::vector<RunPose>;

bool SameBits(const RunPose& a, const RunPose& b) {
    return std::memcmp(&a.position, &b.position, sizeof a.position) == 0 &&
           std::memcmp(&a.rotation, &b.rotation, sizeof a.rotation) == 0;
}

// The mark of a level file as the game has it loaded.
std::uint64_t MarkOf(int level) {
    return LevelLibrary::Get().Level(level)->contentMark;
}

// The first step where two runs differ, or -1 when they agree in every bit of every pose.
long FirstDifference(const Poses& a, const Poses& b) {
    if (a.size() != b.size()) return static_cast<long>(std::min(a.size(), b.size()));
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!SameBits(a[i], b[i])) return static_cast<long>(i);
    }
    return -1;
}

// Writes down its object's pose after every fixed step while `when` holds.
class PoseTap : public engine::Component {
  public:
    std::function<bool()> when;
    Poses poses;
    void FixedUpdate() override {
        if (when && when()) poses.push_back({GetObject().Position(), GetObject().Rotation()});
    }
};

// Writes down a playback's pose with the step it shows, after every fixed step.
class StepTap : public engine::Component {
  public:
    std::vector<std::pair<std::size_t, RunPose>> seen;
    std::vector<std::size_t> recordedThen;  // the steps the recorder had at the time
    void FixedUpdate() override {
        const auto* playback = GetObject().GetComponent<RunPlayback>();
        seen.emplace_back(playback->Step(),
                          RunPose{GetObject().Position(), GetObject().Rotation()});
        recordedThen.push_back(RunDirector::instance->Recorded().size());
    }
};

// The poses a tap saw, one per step from the first; fails on a step skipped or shown with two
// different poses.
Poses StepsSeen(const StepTap& tap) {
    Poses out;
    for (const auto& [step, pose] : tap.seen) {
        EXPECT_LE(step, out.size()) << "a step was skipped";
        if (step > out.size()) break;
        if (step == out.size()) out.push_back(pose);
        EXPECT_TRUE(SameBits(pose, out[step])) << "step " << step;
    }
    return out;
}

class ReplayTest : public InGameFixture {
  protected:
    RunDirector* Runs() { return RunDirector::instance.Get(); }

    // Drives the solution into the spot and parks; true once the level-complete page is up.
    bool CompleteLevel() {
        if (!DriveSolution()) return false;
        Frames(3);
        if (Gear()->currentPoint == "P") Gear()->OnDrive();
        Seconds(0.3);
        Gear()->OnParkPadal();
        return RunUntil([&] { return gm->isPageThere; }, 6);
    }

    // Loads the level with a tap on the player that writes down what the recorder should
    // record: every step from the countdown's start, while no page is up.
    PoseTap& LoadWithTap(int level) {
        GameData::SetLevel(level);
        GameData::SetVehicleNo(1);
        GameData::SetCarMode(1);
        RegisterScenes(engine);
        engine.LoadSceneNow(kInGameSceneIndex);
        gm = GameManager::instance.Get();
        Frames(1);  // the scene start places the vehicle; the countdown has not begun
        EXPECT_TRUE(gm->stopTimer);
        auto& tap = gm->player->AddComponent<PoseTap>();
        GameManager* g = gm;
        tap.when = [g] { return !g->stopTimer && !g->isPageThere; };
        Frames(2);
        return tap;
    }
    Poses CompleteAndTap(int level) {
        PoseTap& tap = LoadWithTap(level);
        EXPECT_TRUE(CompleteLevel());
        return tap.poses;
    }
};

// The round trip, bit for bit, on two levels: the live run, the recorder's copy, the stored
// and reloaded best run and the replayed model agree in every pose.
TEST_F(ReplayTest, ARecordedRunReplaysBitForBit) {
    for (const int level : {1, 6}) {
        SCOPED_TRACE(level);
        engine::Prefs::Use(nullptr);
        GameData::ResetStaticsForTests();
        const Poses live = CompleteAndTap(level);
        ASSERT_GT(live.size(), 500u);
        ASSERT_TRUE(Runs());
        EXPECT_EQ(FirstDifference(Runs()->Recorded(), live), -1)
            << Runs()->Recorded().size() << " recorded, " << live.size() << " live";

        const std::optional<RunRecord> stored = RunStore::Best(1, level, MarkOf(level));
        ASSERT_TRUE(stored);
        EXPECT_EQ(FirstDifference(stored->poses, live), -1);
        EXPECT_EQ(stored->level, level);
        EXPECT_EQ(stored->score, GameData::GetLevelBest(level, 1));
        EXPECT_TRUE(Runs()->CompletedRunIsBest());

        Runs()->StartReplay();
        ASSERT_TRUE(Runs()->Replaying());
        RunPlayback* model = Runs()->ReplayModel();
        ASSERT_TRUE(model);
        auto& tap = model->GetObject().AddComponent<StepTap>();
        Frames(1);  // the tap starts
        model->Rewind();
        ASSERT_TRUE(RunUntil([&] { return model->Finished(); }, live.size() * 0.02 + 5));
        Frames(1);
        const Poses replayed = StepsSeen(tap);
        EXPECT_EQ(FirstDifference(replayed, live), -1);
        Runs()->StopReplay();
    }
}

TEST_F(ReplayTest, TheReplayHidesThePageAndPutsEverythingBackWhenItEnds) {
    Load(1);
    ASSERT_TRUE(CompleteLevel());
    Seconds(9);  // the page's count-ups and buttons
    RunDirector& runs = *Runs();
    ASSERT_TRUE(runs.replayButton->ActiveSelf());
    auto* rig = engine.FindObjectOfType<sdk::drive::CameraRig>();
    const auto playerParts = gm->player->GetComponentsInChildren<engine::MeshRenderer>();
    ASSERT_FALSE(playerParts.empty());

    runs.StartReplay();
    EXPECT_FALSE(gm->LevelCompletedPanel->ActiveSelf());
    EXPECT_TRUE(runs.replayBar->ActiveSelf());
    EXPECT_FALSE(rig->Enabled());
    for (const auto* part : playerParts)
        EXPECT_FALSE(part->Enabled());
    EXPECT_EQ(runs.CurrentShot(), RunDirector::Shot::Chase);

    // Pause holds the step; each speed moves that many steps a fixed step.
    // The model's wheels roll with the recorded motion, and rest while it is paused.
    RunPlayback* model = runs.ReplayModel();
    auto* wheels = model->GetComponent<MotionWheels>();
    ASSERT_TRUE(wheels && wheels->wheels.size() == 4);
    const auto wheelTurn = [&] { return wheels->wheels[0]->LocalRotation(); };
    const engine::Quat atStart = wheelTurn();
    Seconds(1);
    EXPECT_NE(wheelTurn(), atStart);
    runs.ToggleReplayPause();
    EXPECT_EQ(runs.pauseText->text, "PLAY");
    const std::size_t held = model->Step();
    Frames(1);
    const engine::Quat heldTurn = wheelTurn();
    Seconds(1);
    EXPECT_EQ(model->Step(), held);
    EXPECT_EQ(wheelTurn(), heldTurn);
    runs.ToggleReplayPause();
    EXPECT_EQ(runs.pauseText->text, "PAUSE");
    const std::pair<const char*, std::size_t> speeds[] = {{"2x", 2}, {"4x", 4}, {"0.5x", 0}};
    for (const auto& [label, perStep] : speeds) {
        runs.CycleReplaySpeed();
        EXPECT_EQ(runs.speedText->text, label);
        Frames(2);
        const std::size_t before = model->Step();
        Frames(30);  // 25 fixed steps
        const std::size_t moved = model->Step() - before;
        if (perStep) {
            EXPECT_EQ(moved, 25 * perStep) << label;
        } else {
            EXPECT_NEAR(static_cast<double>(moved), 12.5, 1) << label;
        }
    }
    runs.CycleReplaySpeed();
    EXPECT_EQ(runs.speedText->text, "1x");

    // The camera moves on to the stands along the course, then the replay ends by itself.
    ASSERT_EQ(runs.Stands().size(), 3u);
    bool stood = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            stood = stood || runs.CurrentShot() == RunDirector::Shot::Stand;
            return !runs.Replaying();
        },
        200));
    EXPECT_TRUE(stood);
    EXPECT_TRUE(gm->LevelCompletedPanel->ActiveSelf());
    EXPECT_TRUE(gm->blackFadeCom->ActiveSelf());
    EXPECT_FALSE(runs.replayBar->ActiveSelf());
    EXPECT_TRUE(rig->Enabled());
    for (const auto* part : playerParts)
        EXPECT_TRUE(part->Enabled());
    EXPECT_FALSE(engine.FindObjectOfType<RunPlayback>());  // the replay's model is gone
}

TEST_F(ReplayTest, TheBackKeyLeavesTheReplayNotTheLevel) {
    Load(1);
    ASSERT_TRUE(CompleteLevel());
    Runs()->StartReplay();
    Seconds(1);
    EXPECT_TRUE(RunDirector::StopReplayOnBack());
    EXPECT_FALSE(Runs()->Replaying());
    EXPECT_FALSE(RunDirector::StopReplayOnBack());  // now the back key is the page's again
    EXPECT_TRUE(gm->LevelCompletedPanel->ActiveSelf());
}

// The next attempt drives the best run alongside as a ghost from the countdown's start, step by
// step; with the setting off there is none.
TEST_F(ReplayTest, TheBestRunDrivesAlongAsAGhostInTheNextAttempt) {
    CompleteAndTap(1);
    EXPECT_FALSE(Runs()->Ghost());  // nothing was recorded before
    const std::optional<RunRecord> best = RunStore::Best(1, 1, MarkOf(1));
    ASSERT_TRUE(best);

    engine.LoadSceneNow(kInGameSceneIndex);
    gm = GameManager::instance.Get();
    Frames(1);
    RunPlayback* ghost = Runs()->Ghost();
    ASSERT_TRUE(ghost);
    for (const auto* part : ghost->GetObject().GetComponentsInChildren<engine::MeshRenderer>()) {
        EXPECT_LT(part->color.a, 0.5f);
        EXPECT_FALSE(part->castShadows);
    }
    EXPECT_FALSE(ghost->GetObject().GetComponentInChildren<engine::Collider>());
    auto& tap = ghost->GetObject().AddComponent<StepTap>();
    Seconds(12);
    const Poses seen = StepsSeen(tap);
    ASSERT_GT(seen.size(), 500u);
    const Poses expected(best->poses.begin(), best->poses.begin() + static_cast<long>(seen.size()));
    EXPECT_EQ(FirstDifference(seen, expected), -1);
    // In step with the run being recorded: the ghost's step n with the recorder's pose n.
    for (std::size_t i = 0; i < tap.seen.size(); ++i) {
        if (tap.recordedThen[i] == 0) continue;  // before the countdown
        ASSERT_EQ(tap.seen[i].first, tap.recordedThen[i] - 1) << i;
    }

    GameSettings::SetGhost(false);
    engine.LoadSceneNow(kInGameSceneIndex);
    Frames(1);
    EXPECT_FALSE(Runs()->Ghost());
}

// A best run of a level whose file has changed since (another layout) is not driven as a ghost:
// it is dropped from the save and the level's records stay. While the file is unchanged, even
// read again, the ghost drives.
TEST_F(ReplayTest, TheBestRunOfAChangedLevelDrivesNoGhostAndIsDropped) {
    const fs::path dir =
        fs::temp_directory_path() / ("trailpark_marks_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "level_01.json";
    fs::copy_file(fs::path(TRAILPARK_SOURCE_DIR) / "content" / "levels" / "level_01.json", file);
    const auto useFolder = [&] {
        LevelLibrary::Use(std::make_shared<const LevelLibrary>(LevelLibrary::Load(dir)));
    };
    struct ShippedLevelsAfter {
        ~ShippedLevelsAfter() { LevelLibrary::Use(nullptr); }
    } restore;
    const auto ghostOnReload = [&] {
        engine.LoadSceneNow(kInGameSceneIndex);
        gm = GameManager::instance.Get();
        Frames(1);
        return Runs()->Ghost() != nullptr;
    };
    useFolder();
    Load(1);
    ASSERT_TRUE(CompleteLevel());
    const LevelRecord record = RunStore::Record(1, 1);
    ASSERT_TRUE(record.set);
    useFolder();  // the same bytes read again
    EXPECT_TRUE(ghostOnReload());

    std::ofstream(file, std::ios::app) << "\n";  // the file changes, if only by a line
    useFolder();
    EXPECT_FALSE(ghostOnReload());
    EXPECT_FALSE(engine::Prefs::Store().GetBlob(RunStore::BestKey(1, 1)));
    const LevelRecord after = RunStore::Record(1, 1);
    EXPECT_TRUE(after.set);
    EXPECT_EQ(after.score, record.score);
    EXPECT_EQ(after.timeMs, record.timeMs);
    fs::remove_all(dir);
}

// The page shows the level's records; "NEW RECORD!" only when a completion beat one.
TEST_F(ReplayTest, ThePageShowsTheRecordsAndANewRecordOnlyWhenOneIsBeaten) {
    Load(1);
    ASSERT_TRUE(CompleteLevel());
    const LevelRecord first = RunStore::Record(1, 1);
    ASSERT_TRUE(first.set);
    EXPECT_EQ(first.score, GameData::GetLevelBest(1, 1));
    EXPECT_EQ(first.stars, 5);
    EXPECT_NE(
        Runs()->recordText->text.find("TIME " + GameManager::FormatTime(first.timeMs / 1000.f)),
        std::string::npos)
        << Runs()->recordText->text;
    EXPECT_FALSE(Runs()->newRecord->ActiveSelf());  // nothing to beat the first time

    app::RegisterRunsSubsystem();
    auto dump = app::StateDump::Build();
    ASSERT_TRUE(dump.contains("runs"));
    EXPECT_EQ(dump["runs"]["record"]["stars"], 5);
    EXPECT_EQ(dump["runs"]["record"]["timeMs"], first.timeMs);
    EXPECT_EQ(dump["runs"]["recordedSteps"], Runs()->Recorded().size());
    EXPECT_TRUE(dump["runs"]["ghost"].is_null());
    Runs()->StartReplay();
    Frames(10);
    dump = app::StateDump::Build();
    EXPECT_EQ(dump["runs"]["replay"]["step"], Runs()->ReplayModel()->Step());
    EXPECT_EQ(dump["runs"]["replay"]["paused"], false);
    Runs()->StopReplay();

    // A stored record that this run beats.
    engine::Prefs::SetInt("tp.records.1.1.timeMs", first.timeMs + 5000);
    engine.LoadSceneNow(kInGameSceneIndex);
    gm = GameManager::instance.Get();
    Frames(3);
    ASSERT_TRUE(CompleteLevel());
    EXPECT_TRUE(Runs()->News().time);
    EXPECT_TRUE(Runs()->newRecord->ActiveSelf());
}

// The record's time is the time driven: a time-up continue restarts the countdown, not the run.
TEST_F(ReplayTest, TheRecordedTimeCountsTheWholeDriveAcrossAContinue) {
    Load(1);
    Seconds(3);
    gm->SaveFor20Sec();  // the countdown starts afresh, as after a time-up continue
    Seconds(1);
    gm->OnLevelCompleted();
    const std::size_t steps = Runs()->Recorded().size();
    EXPECT_NEAR(static_cast<double>(steps), 200, 10);
    EXPECT_EQ(RunStore::Record(1, 1).timeMs, static_cast<int>(steps) * 20);
    EXPECT_EQ(Runs()->CompletedRun()->timeMs, static_cast<int>(steps) * 20);
}

// A game killed in the middle of a run: the run in progress is lost, the runs stored before it
// are intact bit for bit and the file passes SQLite's integrity check.
TEST(ReplayKillTest, AGameKilledDuringARunKeepsTheEarlierRuns) {
    const fs::path dir =
        fs::temp_directory_path() / ("trailpark_replay_kill_" + std::to_string(getpid()));
    fs::remove_all(dir);
    const fs::path db = dir / "prefs.db";
    const fs::path stored = dir / "level1.run";
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        auto store = engine::PrefsStore::Open(db);
        engine::Prefs::Use(store.get());
        GameData::ResetStaticsForTests();
        engine::Engine engine;
        RegisterScenes(engine);
        const auto frames = [&](int n) {
            for (int i = 0; i < n; ++i)
                engine.Frame(1.0 / 60);
        };
        GameData::SetLevel(1);
        engine.LoadSceneNow(kInGameSceneIndex);
        frames(3);
        GameManager* gm = GameManager::instance.Get();
        auto& pilot = gm->player->AddComponent<Autopilot>();
        pilot.FollowSolution(*LevelLibrary::Get().Level(1));
        for (int i = 0; i < 60 * 200 && !pilot.Done(); ++i)
            frames(1);
        engine.Destroy(pilot);
        frames(3);
        engine.FindObjectOfType<GearManager>()->OnDrive();
        frames(20);
        engine.FindObjectOfType<GearManager>()->OnParkPadal();
        for (int i = 0; i < 60 * 6 && !gm->isPageThere; ++i)
            frames(1);
        const auto bytes = engine::Prefs::Store().GetBlob(RunStore::BestKey(1, 1));
        if (!gm->isPageThere || !bytes) _exit(3);
        {
            std::ofstream out(stored, std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes->data()),
                      static_cast<std::streamsize>(bytes->size()));
        }
        // The next level, driven for a while, then the process is killed.
        GameData::SetLevel(6);
        engine.LoadSceneNow(kInGameSceneIndex);
        frames(3);
        gm = GameManager::instance.Get();
        gm->player->AddComponent<Autopilot>().FollowSolution(*LevelLibrary::Get().Level(6));
        frames(600);
        if (RunDirector::instance->Recorded().size() < 400) _exit(4);
        kill(getpid(), SIGKILL);
        _exit(2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the game exited with " << WEXITSTATUS(status);

    sqlite3* conn = nullptr;
    ASSERT_EQ(sqlite3_open_v2(db.c_str(), &conn, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* check = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(conn, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
    sqlite3_finalize(check);
    sqlite3_close(conn);

    auto store = engine::PrefsStore::Open(db);
    std::ifstream in(stored, std::ios::binary);
    const std::vector<std::uint8_t> before{std::istreambuf_iterator<char>(in),
                                           std::istreambuf_iterator<char>()};
    EXPECT_EQ(store->GetBlob(RunStore::BestKey(1, 1)), before);
    EXPECT_TRUE(DecodeRun(before));
    EXPECT_FALSE(store->GetBlob(RunStore::BestKey(1, 6)));  // the run in progress is lost
    EXPECT_TRUE(store->HasKey("tp.records.1.1.score"));
    store.reset();
    fs::remove_all(dir);
}

}  // namespace
}  // namespace game
