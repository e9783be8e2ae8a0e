// Tyre marks and dust: what each ground keeps and throws up, the ring's bound, the cutting of a
// wheel's path into strips, and in level 1: marks and puffs laid while driving, none after a
// restart, none of them changing the run.
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "engine/render/instanced_meshes.h"
#include "engine/render/particle_system.h"
#include "game/progress/game_settings.h"
#include "game/progress/run_store.h"
#include "game/vehicle/gear_manager.h"
#include "game/vehicle/ground_traces.h"
#include "game/vehicle/tyre_marks.h"
#include "game/vehicle/wheel_dust.h"
#include "sdk/drive/drive_settings.h"
#include "tests/game/play/ingame_fixture.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using engine::Color;
using engine::Vec3;
using M = GroundMaterial;

// ---- what each ground keeps and throws up ----

TEST(GroundTraceRules, EachGroundKeepsMarksAndThrowsDustAsItIs) {
    // The two mark columns are read at slip 0 and slip 1, the ends of the range, and the dust
    // column at speed 10 without slip.
    struct Case {
        M material;
        bool rollingMark;  // a tyre that grips marks it
        bool skidMark;     // a sliding one does
        bool dust;         // at speed
    };
    // Marks and dust are independent: gravel throws dust but keeps no mark, grass and mud keep
    // marks but throw no dust, and tarmac takes rubber from a sliding tyre alone.
    const Case cases[] = {
        {M::Dirt, true, true, true},     {M::Gravel, false, false, true},
        {M::Grass, true, true, false},   {M::Sand, true, true, true},
        {M::Snow, true, true, true},     {M::Mud, true, true, false},
        {M::Tarmac, false, true, false},
    };
    for (const Case& c : cases) {
        // The material's enum value is the index into the names, so the two must keep the same
        // order.
        SCOPED_TRACE(GroundMaterialNames()[static_cast<std::size_t>(c.material)]);
        EXPECT_EQ(MarkStrength(c.material, 0) > 0, c.rollingMark);
        EXPECT_EQ(MarkStrength(c.material, 1) > 0, c.skidMark);
        EXPECT_GE(MarkStrength(c.material, 1), MarkStrength(c.material, 0));
        EXPECT_LT(MarkStrength(c.material, 1), 0.999f) << "a mark drawn opaque would be merged";
        EXPECT_EQ(DustRate(c.material, 10, 0) > 0, c.dust);
        EXPECT_EQ(DustColour(c.material).a > 0, c.dust);
        // Even full slip throws nothing at a speed of 0.5, so a wheel spinning on the spot raises
        // no dust by slip alone.
        EXPECT_EQ(DustRate(c.material, 0.5f, 1), 0) << "nothing at walking pace";
        // A speed or slip that is not a number must end as a plain 0 here, and as a finite
        // strength below, so that it cannot spread into colours or particle counts.
        EXPECT_EQ(DustRate(c.material, NAN, NAN), 0);
        EXPECT_TRUE(std::isfinite(MarkStrength(c.material, NAN)));
    }
    EXPECT_LT(MarkStrength(M::Grass, 0), MarkStrength(M::Dirt, 0) / 2) << "grass keeps a faint one";
    EXPECT_EQ(MarkStrength(M::Tarmac, 0.2f), 0) << "a tyre that all but grips leaves no rubber";
    EXPECT_GT(DustRate(M::Dirt, 6, 1), DustRate(M::Dirt, 6, 0)) << "a sliding tyre throws more";
    EXPECT_GT(DustRate(M::Dirt, 12, 0), DustRate(M::Dirt, 4, 0)) << "and a faster one";
}

// A mark stays whole up to kMarkWhole, then fades and is gone at kMarkLife. Far beyond that the
// result must stay at 0 and not turn negative, as a straight line carried on would.
TEST(GroundTraceRules, MarksFadeAwayWithAge) {
    EXPECT_EQ(MarkFade(0), 1);
    EXPECT_EQ(MarkFade(kMarkWhole), 1);
    EXPECT_GT(MarkFade((kMarkWhole + kMarkLife) / 2), 0);
    EXPECT_LT(MarkFade((kMarkWhole + kMarkLife) / 2), 1);
    EXPECT_EQ(MarkFade(kMarkLife), 0);
    EXPECT_EQ(MarkFade(kMarkLife * 10), 0);
}

// ---- the ring ----

TyreMark MarkAt(float z, double born = 0) {
    // The mark runs 1 m along z from the given z, which serves as its label in the ring tests.
    TyreMark m;
    m.from = {0, 0, z};
    m.to = {0, 0, z + 1};
    m.born = born;
    m.colour = Color{0.3f, 0.2f, 0.1f, 0.5f};
    return m;
}

TEST(TyreMarkRing, HoldsItsCapacityAtMostAndDropsTheOldestFirst) {
    // Marks 0 to 20 go into eight places, so the first thirteen are pushed out and index 0 holds
    // mark 13.
    TyreMarkRing ring(8);
    for (int i = 0; i < 21; ++i)
        ring.Add(MarkAt(static_cast<float>(i), i));
    ASSERT_EQ(ring.Size(), 8u);
    for (std::size_t i = 0; i < ring.Size(); ++i)
        EXPECT_EQ(ring[i].from.z, static_cast<float>(13 + i)) << "oldest first, the last eight";

    // The ring holds birth times 13 to 20. Forgetting before 16 drops 13, 14 and 15 and keeps the
    // mark born exactly at 16, which leaves five.
    ring.ForgetBefore(16);
    ASSERT_EQ(ring.Size(), 5u);
    EXPECT_EQ(ring[0].born, 16);
    // After marks were dropped from the old end, a new one must still land at the newest end,
    // although the ring has wrapped by now.
    ring.Add(MarkAt(100, 21));
    EXPECT_EQ(ring[ring.Size() - 1].from.z, 100);

    ring.ForgetBefore(1000);
    EXPECT_EQ(ring.Size(), 0u);
    ring.Add(MarkAt(5));
    ring.Clear();
    EXPECT_EQ(ring.Size(), 0u);
    // A capacity of 0 is raised to 1, so there is a place to write to.
    EXPECT_EQ(TyreMarkRing(0).Capacity(), 1u) << "a ring holds one at least";
}

// ---- a wheel's path cut into strips ----

struct Laid {
    // Finished strips in the order they were laid. The strip still growing under the wheel is not
    // among them.
    std::vector<TyreMark> marks;
    WheelTrail trail;
    double now = 0;
    void Step(Vec3 p, Color mark = {0.3f, 0.2f, 0.1f, 0.5f}, bool grounded = true,
              Vec3 n = {0, 1, 0}) {
        // The clock moves on 0.02 s per step, so strips get rising birth times.
        now += 0.02;
        // The trail returns a strip only on the steps where one is finished; on the others the
        // result is empty.
        if (auto m = trail.Step(grounded, p, n, mark, 0.2f, now)) marks.push_back(*m);
    }
};

TEST(WheelTrail, AStraightPathIsFewLongStripsEndToEnd) {
    Laid l;
    // The path is 10 m in steps of 0.1 m, and eight to ten strips means that each is about a metre
    // long, not one per step.
    for (int i = 0; i <= 100; ++i)
        l.Step({0, 0, 0.1f * static_cast<float>(i)});
    ASSERT_GE(l.marks.size(), 8u);
    EXPECT_LE(l.marks.size(), 10u);
    // The ends are compared exactly: a strip has to start from the very point where the last one
    // ended, or gaps would show between them.
    for (std::size_t i = 1; i < l.marks.size(); ++i)
        EXPECT_EQ(l.marks[i].from, l.marks[i - 1].to) << "strips meet";
    EXPECT_EQ(l.marks.front().from, Vec3(0, 0, 0));
}

TEST(WheelTrail, ABendOrASlopeCutsShorterStripsThatFollowIt) {
    // A circle of 8 m and a crest: each strip's middle lies close to the path, over a crest
    // well within the lift that keeps it above the ground, where long strips would cut across.
    Laid turn, crest;
    // A parabola with its top of 2 m at z = 10, falling to -3 m at both ends of the 20 m run.
    const auto crestY = [](float x) { return 2 - 0.05f * (x - 10) * (x - 10); };
    for (int i = 0; i <= 200; ++i) {
        // On a radius of 8 m, 0.0125 rad is an arc of 0.1 m, so both paths advance at the same
        // pace; 200 steps turn the wheel through 2.5 rad.
        const float a = 0.0125f * static_cast<float>(i);
        // The circle starts at the origin and has its centre at (0, 0, 8), the point the distance
        // is measured from below.
        turn.Step({8 * std::sin(a), 0, 8 * (1 - std::cos(a))});
        const float z = 0.1f * static_cast<float>(i);
        crest.Step({0, crestY(z), z});
    }
    ASSERT_GT(turn.marks.size(), 20u);
    ASSERT_GT(crest.marks.size(), 20u);
    for (const TyreMark& m : turn.marks) {
        const Vec3 mid = (m.from + m.to) * 0.5f;
        // The middle of a chord of length L lies about L²/64 inside this circle, so 0.02 m allows
        // strips of up to roughly 1.13 m.
        EXPECT_LT(8 - glm::length(mid - Vec3(0, 0, 8)), 0.02f);
    }
    for (const TyreMark& m : crest.marks) {
        const Vec3 mid = (m.from + m.to) * 0.5f;
        // On this parabola the ground rises above the middle of a strip by 0.05 times the square
        // of half its span in z: 0.0125 m for a span of 1 m.
        EXPECT_LT(crestY(mid.z) - mid.y, WheelTrail::kLift / 2)
            << "the lift keeps it over the crest";
    }
}

// One path runs through the three breaks in turn: air from 3.1 to 4 m, unmarked ground up to 6 m,
// then a jump of 40 m sideways. A strip that bridged any of them would draw a mark where no wheel
// rolled.
TEST(WheelTrail, AStripEndsInTheAirOnBareGroundAndWhereTheWheelWasPlacedElsewhere) {
    Laid l;
    for (int i = 0; i <= 30; ++i)  // 3 m, then the wheel leaves the ground for 1 m
        l.Step({0, 0, 0.1f * static_cast<float>(i)});
    for (int i = 31; i <= 40; ++i)
        l.Step({0, 1, 0.1f * static_cast<float>(i)}, {}, false);
    for (int i = 41; i <= 60; ++i)  // bare ground: no mark
        l.Step({0, 0, 0.1f * static_cast<float>(i)}, Color::clear);
    for (int i = 61; i <= 80; ++i)
        l.Step({0, 0, 0.1f * static_cast<float>(i)});
    // The jump keeps z at 8 and changes x alone, so the check on x is the one that finds a strip
    // across it.
    l.Step({40, 0, 8});  // placed at a save point
    for (int i = 1; i <= 20; ++i)
        l.Step({40, 0, 8 + 0.1f * static_cast<float>(i)});
    for (const TyreMark& m : l.marks) {
        // A strip must end by 3 m or start at 6 m or later, with 0.01 m of slack for rounding.
        EXPECT_TRUE(m.to.z <= 3.01f || m.from.z >= 6 - 0.01f) << m.from.z << " to " << m.to.z;
        EXPECT_TRUE((m.from.x < 1) == (m.to.x < 1)) << "a strip across the jump";
        // The wheel moves 0.1 m per step, so a strip may pass the maximum by one step before it is
        // cut; the last 0.01 m is for rounding.
        EXPECT_LE(glm::length(m.to - m.from), WheelTrail::kMaxLength + 0.11f);
    }
}

TEST(WheelTrail, AStripOfOneGroundEndsWhereAnotherBegins) {
    Laid l;
    const Color dirt = MarkColour(M::Dirt).WithAlpha(0.5f),
                snow = MarkColour(M::Snow).WithAlpha(0.5f);
    // The ground changes at step 25, so the first snow point lies at z = 2.5.
    for (int i = 0; i <= 40; ++i)
        l.Step({0, 0, 0.1f * static_cast<float>(i)}, i < 25 ? dirt : snow);
    ASSERT_FALSE(l.marks.empty());
    for (const TyreMark& m : l.marks) {
        // The red channel tells dirt from snow, which works as long as the two mark colours differ
        // in it.
        const bool isDirt = std::abs(m.colour.r - dirt.r) < 1e-4f;
        // Strips of both grounds may touch at 2.5 m but not reach across it; otherwise one would
        // carry its colour onto the other ground.
        EXPECT_TRUE(isDirt ? m.to.z <= 2.51f : m.from.z >= 2.49f) << m.from.z << " to " << m.to.z;
    }
    EXPECT_EQ(l.marks.back().colour.b, snow.b);
}

TEST(TyreMarkCopy, LiesOverTheSlopeAlongTheStrip) {
    // A 1 m strip up a 20° slope across x.
    const float a = glm::radians(20.0f);
    // The strip runs from the origin to about (0.94, 0.34, 0), a unit vector, so its end point
    // doubles as its direction below.
    TyreMark m;
    m.from = {0, 0, 0};
    m.to = {std::cos(a), std::sin(a), 0};
    m.normal = {-std::sin(a), std::cos(a), 0};
    m.width = 0.25f;
    const engine::InstancedMeshes::Copy c = MarkCopy(m);
    EXPECT_NEAR(glm::length(c.rotation * Vec3(0, 1, 0) - m.normal), 0, 1e-4f)
        << "faces up the normal";
    EXPECT_NEAR(glm::length(c.rotation * Vec3(0, 0, 1) - m.to), 0, 1e-4f) << "runs along the strip";
    // The copy sits at the middle of the strip and is lifted along the ground's normal, not
    // straight up, so the gap to the slope is the full lift.
    EXPECT_NEAR(glm::length(c.position - (m.to * 0.5f + m.normal * WheelTrail::kLift)), 0, 1e-4f);
    // The width goes into the scale's x and the length into its z, matching the rotation that
    // turns z along the strip.
    EXPECT_NEAR(c.scale.x, 0.25f, 1e-5f);
    EXPECT_NEAR(c.scale.z, 1, 1e-4f);
    EXPECT_NEAR(glm::determinant(glm::mat3_cast(c.rotation)), 1, 1e-4f) << "not mirrored";
}

// ---- in a level ----

class GroundTracesTest : public InGameFixture {
  protected:
    // Null in a level that has no traces, and looked up on each call because a restart replaces
    // the object.
    GroundTraces* Traces() { return engine.FindObjectOfType<GroundTraces>(); }
    // Drives the solution path for a while with the autopilot.
    void DriveFor(double seconds) {
        auto& pilot = gm->player->AddComponent<Autopilot>();
        pilot.FollowSolution(*LevelLibrary::Get().Level(gm->shownLevel));
        // The result is ignored on purpose: the time limit normally ends the drive, and reaching
        // the end of the path earlier is fine too.
        RunUntil([&] { return pilot.Done(); }, seconds);
        engine.Destroy(pilot);
        Frames(1);
    }
    static std::size_t DrawnMarks(const GroundTraces& t) {
        // Counts what is handed over for drawing, which the tests compare with the number of marks
        // in the ring.
        return t.GetObject().GetComponent<engine::InstancedMeshes>()->copies.size();
    }
};

TEST_F(GroundTracesTest, DrivingOnTheDirtTrackLaysMarksAndDustAndARestartClearsThem) {
    Load(1);
    GroundTraces* traces = Traces();
    ASSERT_TRUE(traces) << "level 1 has materials";
    EXPECT_EQ(traces->Marks().Size(), 0u);
    DriveFor(12);
    const std::size_t laid = traces->Marks().Size();
    EXPECT_GT(laid, 40u);
    EXPECT_LE(laid, GroundTraces::kMarks);
    EXPECT_EQ(DrawnMarks(*traces), laid);
    const Color dirt = MarkColour(M::Dirt);
    std::size_t onDirt = 0;
    for (std::size_t i = 0; i < laid; ++i) {
        const TyreMark& m = traces->Marks()[i];
        // Marks are told apart by the red channel of their colour, since a mark carries no
        // material of its own here.
        if (std::abs(m.colour.r - dirt.r) < 1e-4f) ++onDirt;
        EXPECT_LT(std::abs(m.from.y - m.to.y), 0.5f);
    }
    EXPECT_GT(onDirt, laid / 2) << "the track is dirt";
    ASSERT_TRUE(traces->Dust());
    EXPECT_FALSE(traces->Dust()->Particles().empty()) << "dirt at speed throws dust";
    EXPECT_LE(traces->Dust()->Particles().size(), static_cast<std::size_t>(kDustPuffs));

    // The restart loads the scene again: a new level, no marks.
    engine.LoadSceneNow(kInGameSceneIndex);
    // The fixture's pointer still refers to the manager of the scene that was replaced, so it is
    // fetched again. The old traces pointer is not used after this either.
    gm = GameManager::instance.Get();
    Frames(3);
    ASSERT_TRUE(Traces());
    EXPECT_EQ(Traces()->Marks().Size(), 0u);
    EXPECT_EQ(DrawnMarks(*Traces()), 0u);
    EXPECT_TRUE(Traces()->Dust()->Particles().empty());
}

TEST_F(GroundTracesTest, TheLightestGraphicsLeaveTheDustOutButNotTheMarks) {
    // Set before the level loads, so the level starts with this quality.
    GameSettings::SetGraphicsQuality(GameSettings::Quality::Light);
    Load(1);
    DriveFor(8);
    ASSERT_TRUE(Traces());
    EXPECT_GT(Traces()->Marks().Size(), 0u);
    // The dust system itself still exists on the lightest graphics; it just holds no particles, so
    // the pointer can be followed.
    EXPECT_TRUE(Traces()->Dust()->Particles().empty());
}

TEST_F(GroundTracesTest, ALevelWithoutMaterialsHasNone) {
    const LevelData* plain = nullptr;
    // Looks for a level with neither a material grid in its terrain nor a material on any ground
    // shape; if several qualify, the last one is taken.
    for (const LevelData& l : LevelLibrary::Get().All()) {
        const bool materials = (l.terrain && l.terrain->materialGrid) ||
                               std::any_of(l.ground.begin(), l.ground.end(),
                                           [](const ShapeData& s) { return s.material; });
        if (!materials) plain = &l;
    }
    if (!plain) GTEST_SKIP() << "every level has materials";
    Load(plain->number);
    EXPECT_FALSE(Traces());
}

TEST_F(GroundTracesTest, OnSnowTheMarksAreSnowsAndTheSprayWhite) {
    // Level 1 with all its ground snow.
    const fs::path dir = fs::temp_directory_path() / ("trailpark_snow_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ifstream in(fs::path(TRAILPARK_SOURCE_DIR) / "content" / "levels" / "level_01.json");
    std::string text{std::istreambuf_iterator<char>(in), {}};
    // The quotes are part of the pattern, so only whole strings are replaced and longer names
    // containing these words stay as they are.
    text = std::regex_replace(text, std::regex("\"(dirt|grass|gravel)\""), "\"snow\"");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the library loads it.
    std::ofstream(dir / "level_01.json") << text;
    // Puts the library back and deletes the folder in a destructor, so this also happens when an
    // ASSERT below returns early.
    struct ShippedLevelsAfter {
        fs::path dir;
        ~ShippedLevelsAfter() {
            LevelLibrary::Use(nullptr);
            fs::remove_all(dir);
        }
    } restore{dir};
    LevelLibrary::Use(std::make_shared<const LevelLibrary>(LevelLibrary::Load(dir)));
    Load(1);
    DriveFor(8);
    ASSERT_TRUE(Traces());
    ASSERT_GT(Traces()->Marks().Size(), 0u);
    const Color snow = MarkColour(M::Snow);
    for (std::size_t i = 0; i < Traces()->Marks().Size(); ++i)
        EXPECT_NEAR(Traces()->Marks()[i].colour.b, snow.b, 1e-4f);
    const auto& puffs = Traces()->Dust()->Particles();
    ASSERT_FALSE(puffs.empty());
    for (const auto& p : puffs)
        EXPECT_GT(p.color.r, 0.9f) << "snow spray is white";
}

TEST_F(GroundTracesTest, TheMaterialUnderAWheelIsNoneOnWhatIsBuiltAboveTheTerrain) {
    const LevelData& level = *LevelLibrary::Get().Level(1);
    ASSERT_TRUE(level.terrain && level.terrain->heights);
    // The terrain's own height serves as the reference: a point on it has the material, while one
    // a metre higher counts as standing on something else.
    const float ground = level.terrain->heights->HeightAt(0, 10);
    EXPECT_EQ(TraceMaterialAt(level, {0, ground, 10}), M::Dirt) << "level 1's first track";
    EXPECT_FALSE(TraceMaterialAt(level, {0, ground + 1, 10})) << "a deck over it";
    EXPECT_FALSE(TraceMaterialAt(level, {NAN, 0, 10}));
}

// What a completed run left: the stored run and the records.
struct Outcome {
    std::vector<RunPose> poses;
    int score = 0, timeMs = 0, stars = 0;
    // Counted when the drive ends, before the car is parked; unlike the fields above they do not
    // come from the stored run.
    std::size_t marks = 0, puffs = 0;
};

// Each run in an engine of its own, from its clock's start: the level's waits end on the same
// steps only from the same start.
class TracesOnOffTest : public InGameFixture {
  protected:
    // The statics outlive an engine, so they are reset before the new one is made. The fixture's
    // own helpers drive the fixture's engine, hence the local frames and until for this one.
    Outcome Complete(bool traces) {
        engine::Prefs::Use(nullptr);
        sdk::drive::DriveSettings::Reset();
        GameData::ResetStaticsForTests();
        engine::Engine e;
        const auto frames = [&](int n) {
            for (int i = 0; i < n; ++i)
                e.Frame(1.0 / 60);
        };
        const auto until = [&](const std::function<bool()>& done, double seconds) {
            for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i)
                e.Frame(1.0 / 60);
            // Asks once more after the loop, so a condition met by the last permitted frame still
            // counts.
            return done();
        };
        GameData::SetLevel(1);
        GameData::SetVehicleNo(1);
        GameData::SetCarMode(1);
        RegisterScenes(e);
        e.LoadSceneNow(kInGameSceneIndex);
        GameManager* g = GameManager::instance.Get();
        frames(3);
        GroundTraces* t = e.FindObjectOfType<GroundTraces>();
        EXPECT_TRUE(t);
        // The traces are switched off before the autopilot is added, so no mark is laid on the
        // drive.
        if (t && !traces) t->SetEnabled(false);
        Outcome out;
        auto& pilot = g->player->AddComponent<Autopilot>();
        pilot.FollowSolution(*LevelLibrary::Get().Level(1));
        EXPECT_TRUE(until([&] { return pilot.Done(); }, 400));
        e.Destroy(pilot);
        if (t) out.marks = t->Marks().Size();
        if (t && t->Dust()) out.puffs = t->Dust()->Particles().size();
        frames(4);
        GearManager* gear = e.FindObjectOfType<GearManager>();
        // Pressing park with the lever already in park asks for no parking check, so it is first
        // moved to drive. The 18 frames, 0.3 s, let that shift finish before park is pressed.
        if (gear->currentPoint == "P") gear->OnDrive();
        frames(18);
        gear->OnParkPadal();
        EXPECT_TRUE(until([&] { return g->isPageThere; }, 6));
        const auto run = RunStore::Last(1, 1, LevelLibrary::Get().Level(1)->contentMark);
        EXPECT_TRUE(run);
        // Without a stored run the outcome keeps its zeros and empty poses, so the failure is
        // reported instead of an empty value being read.
        if (run) {
            out.poses = run->poses;
            out.score = run->score;
            out.timeMs = run->timeMs;
            out.stars = run->stars;
        }
        return out;
    }
};

TEST_F(TracesOnOffTest, MarksAndDustLeaveTheRunAndItsOutcomeAsTheyAre) {
    const Outcome on = Complete(true);
    const Outcome off = Complete(false);
    // The third run repeats the first: it shows that two runs with traces agree, so a difference
    // in the second could be put down to the traces.
    const Outcome onAgain = Complete(true);
    EXPECT_GT(on.marks, 0u);
    EXPECT_EQ(off.marks, 0u);
    EXPECT_EQ(on.marks, onAgain.marks) << "the marks are the same every run";
    EXPECT_EQ(on.puffs, onAgain.puffs);
    for (const Outcome* o : {&off, &onAgain}) {
        SCOPED_TRACE(o == &off ? "off" : "on again");
        // The sizes must agree first, because the comparison below reads as many bytes from both
        // runs as the first one has.
        ASSERT_EQ(o->poses.size(), on.poses.size());
        EXPECT_EQ(std::memcmp(o->poses.data(), on.poses.data(), on.poses.size() * sizeof(RunPose)),
                  0)
            << "every pose of the run, bit for bit";
        EXPECT_EQ(o->score, on.score);
        EXPECT_EQ(o->timeMs, on.timeMs);
        EXPECT_EQ(o->stars, on.stars);
    }
}

}  // namespace
}  // namespace game
