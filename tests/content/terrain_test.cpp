// A level's relief: what a broken "terrain" reports, how its heights are made, and a level stood
// on them; a level without terrain is read as it always was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/level_data.h"
#include "content/terrain.h"

namespace game {
namespace {

using engine::Vec2;
using engine::Vec3;

// A small level on a 60 m square course; `terrain` is the text of its terrain object (none when
// empty), `extra` more fields.
std::string Level(const std::string& terrain, const std::string& extra = "") {
    // Lays out the base level: the start at the origin, the bay 40 m to the north, a straight path
    // between them and one box off to the side. `extra` is pasted in just before the closing
    // brace, so it must begin with a comma. An empty `terrain` leaves the key out altogether.
    return R"({"title": "T", "start": {"position": [0, 0, 0]},
        "boundary": {"min": [-30, -10], "max": [30, 50]},
        "ground": [{"shape": "box", "position": [20, 0.5, 0], "size": [2, 1, 2], "color": "#336633"}],
        "parking": {"position": [0, 0, 40]},
        "solution": {"points": [[0, 0], [0, 40]]})" +
           (terrain.empty() ? std::string() : ", \"terrain\": " + terrain) + extra + "}";
}

// Swaps the first occurrence of `from`, which has to be in the text: otherwise find gives npos and
// replace throws std::out_of_range, so a changed Level text cannot leave a case quietly unedited.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
}

// Joins the copies with ", " unless the item brings its own leading comma: Repeat("1", 3) gives
// "1, 1, 1", and Repeat(", 1", 2) gives ", 1, 1", ready to go behind a list's last element. The
// item must not be empty when times is above 1, since front() is read from the second copy on.
std::string Repeat(const std::string& item, int times) {
    std::string out;
    for (int k = 0; k < times; ++k)
        out += (k == 0 || item.front() == ',' ? "" : ", ") + item;
    return out;
}

TEST(TerrainLoader, FaultsNameTheFileTheFieldAndWhatWasExpected) {
    struct Case {
        const char* name;
        std::string text;
        // The beginning of the expected error; whatever the loader adds after it is not compared.
        const char* message;
    };
    // Some texts are sized by the limit they break. The long course has 2 + 2 * 500 = 1002 points
    // and, at 40 m a leg, about 40 km, past both of its limits. The 400 m area at 0.5 m a cell
    // needs 400 / 0.5 + 1 = 801 points a side, past 512, although 0.5 alone is an allowed cell.
    const Case cases[] = {
        {"not an object", Level("5"), "level_04.json: terrain: expected an object, found a number"},
        {"negative amplitude", Level(R"({"amplitude": -1})"),
         "level_04.json: terrain.amplitude: expected a number from 0 to 100, found -1"},
        {"too many octaves", Level(R"({"octaves": 9})"),
         "level_04.json: terrain.octaves: expected a whole number from 1 to 6, found 9"},
        {"seed as text", Level(R"({"seed": "hilly"})"),
         "level_04.json: terrain.seed: expected a whole number from 0 to 2147483647, found a "
         "string"},
        {"cell too fine for the course", Level(R"({"cell": 0.1})"),
         "level_04.json: terrain.cell: expected a number from 0.5 to 20, found 0.1"},
        {"hill without radius", Level(R"({"hills": [{"at": [0, 10], "height": 3}]})"),
         "level_04.json: terrain.hills[0].radius: expected a number from 0.5 to 5000, missing"},
        {"bank to a point in 3D", Level(R"({"hills": [{"at": [0, 10], "to": [1, 2, 3],
             "radius": 5, "height": 3}]})"),
         "level_04.json: terrain.hills[0].to: expected an array of 2 numbers, found an array of "
         "3 elements"},
        {"mountain", Level(R"({"hills": [{"at": [0, 10], "radius": 5, "height": 400}]})"),
         "level_04.json: terrain.hills[0].height: expected a number from -100 to 100, found 400"},
        {"flat area without a place", Level(R"({"flats": [{"radius": 5}]})"),
         "level_04.json: terrain.flats[0].at: expected an array of 2 numbers, missing"},
        {"tilt as text", Level(R"({"bay": {"tilt": "yes"}})"),
         "level_04.json: terrain.bay.tilt: expected true or false, found a string"},
        {"course without width", Level(R"({"course": {"blend": 4}})"),
         "level_04.json: terrain.course.width: expected a number from 0 to 100, missing"},
        {"hills beyond count",
         Level(R"({"hills": [)" +
               Repeat(R"({"at": [0, 0], "radius": 5,
             "height": 1})",
                      65) +
               "]}"),
         "level_04.json: terrain.hills: expected at most 64 of them, found an array of 65 "
         "elements"},
        {"a course too long to level",
         Replaced(Level(R"({"course": {"width": 10}})"), "[[0, 0], [0, 40]]",
                  "[[0, 0], [0, 40]" + Repeat(", [0, 0], [0, 40]", 500) + "]"),
         "level_04.json: terrain.course: expected a solution path of at most 1000 points and "
         "20 km to level the ground along, found an object"},
        {"one row of heights", Level(R"({"heights": {"min": [0, 0], "cell": 10,
             "rows": [[1, 2, 3]]}})"),
         "level_04.json: terrain.heights.rows: expected at least 2 rows of heights"},
        {"ragged rows", Level(R"({"heights": {"min": [0, 0], "cell": 10,
             "rows": [[1, 2, 3], [1, 2]]}})"),
         "level_04.json: terrain.heights.rows[1]: expected 3 heights as in the first row, found 2"},
        {"a height as text", Level(R"({"heights": {"min": [0, 0], "cell": 10,
             "rows": [[1, 2], [1, "high"]]}})"),
         "level_04.json: terrain.heights.rows[1][1]: expected a number from -1000 to 1000, found "
         "a string"},
        {"area inside out", Level(R"({"area": {"min": [10, 0], "max": [0, 10]}})"),
         "level_04.json: terrain.area.max: expected a corner beyond min in x and z"},
        {"unknown pattern", Level(R"({"pattern": "lava"})"),
         "level_04.json: terrain.pattern: expected one of \"plain\""},
        {"too many points",
         Level(R"({"cell": 0.5, "area": {"min": [-200, -200], "max": [200, 200]}})"),
         "level_04.json: terrain.cell: expected a cell that keeps the grid within 512 points a "
         "side, found 0.5 m (801 by 801 points)"},
    };
    for (const Case& c : cases) {
        // The cases share the same two checks, so a failure can be told apart only by the name
        // traced here.
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(ParseLevel(c.text, "level_04.json", error));
        // rfind with position 0 can match nowhere but at the start, so this is a "starts with"
        // test; printing the error shows what came instead.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
    }
}

// Edits one text in two stages: without a boundary the terrain has no extent and is refused, then
// an area of its own makes the same level load, still without a boundary.
TEST(TerrainLoader, ALevelWithoutBoundaryNamesTheAreaItNeeds) {
    std::string text = Level(R"({"amplitude": 2})");
    // Cuts from the boundary key up to the ground key, taking the comma between them along, so the
    // text stays valid JSON and the error comes from the terrain and not from the syntax.
    text.erase(text.find("\"boundary\""), text.find("\"ground\"") - text.find("\"boundary\""));
    std::string error;
    EXPECT_FALSE(ParseLevel(text, "level_05.json", error));
    EXPECT_EQ(error.rfind("level_05.json: terrain.area: expected the ground's extent", 0), 0u)
        << error;
    // The new terrain goes in front of the ground with its own trailing comma. The old one, at the
    // end of the text, is erased next so that a single terrain key is left.
    text.insert(text.find("\"ground\""),
                R"("terrain": {"area": {"min": [-40, -20], "max": [40, 60]}}, )");
    // The string must match what Level wrote, leading comma included; if it did not, rfind would
    // give npos and erase would throw.
    text.erase(text.rfind(", \"terrain\": {\"amplitude\": 2}"),
               std::string(", \"terrain\": {\"amplitude\": 2}").size());
    EXPECT_TRUE(ParseLevel(text, "level_05.json", error)) << error;
}

TEST(TerrainLoader, ALevelWithoutTerrainKeepsItsPlacesAsWritten) {
    std::string error;
    const auto level = ParseLevel(Level("", R"(, "stars": [[3, 1.2, 7]])"), "level_02.json", error);
    // Stops the test here on a failed load, before the lines below reach into an empty optional.
    ASSERT_TRUE(level) << error;
    EXPECT_FALSE(level->terrain);
    // Compared exactly and not within a tolerance: without terrain a place must come through with
    // nothing added to its height.
    EXPECT_EQ(level->stars[0], Vec3(3, 1.2f, 7));
    EXPECT_EQ(level->ground[0].position, Vec3(20, 0.5f, 0));
    EXPECT_FALSE(level->ground[0].draped);
    EXPECT_EQ(level->parking.up, Vec3(0, 1, 0));
    // The shipped levels without relief read as they always did: nothing of theirs is draped.
    for (const LevelData& l : LevelLibrary::Get().All()) {
        // Levels with relief may have draped pieces, so they say nothing about this rule.
        if (l.terrain) continue;
        for (const ShapeData& s : l.ground)
            EXPECT_FALSE(s.draped) << l.file << " " << s.name;
    }
}

// A level on a bank that rises 4 m to the north, with pieces of each kind on it.
LevelData BankLevel(const std::string& bay = "") {
    // The ridge runs along z = 60, beyond the boundary's edge at z = 50, and reaches 60 m, so the
    // ground climbs from 0 at the start towards 4 m over the whole course. Rim and start radius
    // are 0 to keep the slope undisturbed there. `bay` follows the hills list and so must begin
    // with a comma.
    const std::string terrain = R"({"rim": 0, "start": {"radius": 0}, "hills": [
        {"at": [-60, 60], "to": [60, 60], "radius": 60, "height": 4}])" +
                                bay + "}";
    std::string error;
    const auto level = ParseLevel(Level(terrain, R"(, "stars": [[3, 1.2, 20]],
            "obstacles": [{"name": "Wall", "shape": "box", "position": [10, 0.5, 20],
                           "size": [1, 1, 12], "color": "#FFFFFF"}],
            "savePoints": [{"position": [0, 1.5, 25], "size": [10, 3, 2]}])"),
                                  "level_06.json", error);
    // A fatal ASSERT needs a function returning void, so a failed load is reported here and an
    // empty level is returned for the caller to deal with.
    EXPECT_TRUE(level) << error;
    return level ? *level : LevelData{};
}

TEST(TerrainLoader, EverythingOfTheLevelStandsOnTheGround) {
    LevelData l = BankLevel();
    // Both optional parts are checked before the grid is taken by reference; `l` has to outlive
    // `g`.
    ASSERT_TRUE(l.terrain && l.terrain->heights);
    const engine::HeightGrid& g = *l.terrain->heights;
    const auto ground = [&](float x, float z) { return g.HeightAt(x, z); };
    // On relief the written y counts as a height above the ground at that x and z: the star's 1.2
    // is added to the bank's height at (3, 20).
    EXPECT_NEAR(l.stars[0].y, ground(3, 20) + 1.2f, 1e-4f);
    EXPECT_NEAR(l.savePoints[0].volume.position.y, ground(0, 25) + 1.5f, 1e-4f);
    EXPECT_NEAR(l.startPosition.y, ground(0, 0), 1e-4f);
    for (const WaypointData& w : l.solution)
        EXPECT_NEAR(w.position.y, ground(w.position.x, w.position.z), 1e-4f);
    // A long wall up the slope stands on the lowest ground under it, its high end sunk in.
    EXPECT_NEAR(l.obstacles[0].position.y, ground(10.5f, 14) + 0.5f, 1e-3f);
    // Shows that the check above means something: the wall is 12 m long around z = 20, so it spans
    // z = 14 to 26. Were the ground the same at both ends, a wall set by the height at its middle
    // would pass too.
    EXPECT_GT(ground(10, 26), ground(10, 14) + 0.3f);
    // The solid piece beside the course stands; nothing solid is laid on the ground as a surface.
    EXPECT_FALSE(l.ground[0].draped);
}

TEST(TerrainLoader, CourseSurfacesAreLaidOnTheGround) {
    std::string error;
    // The extra text holds a second "ground" list, which has to take the place of the one Level
    // writes.
    const auto l = ParseLevel(Level(R"({"hills": [{"at": [0, 20], "radius": 30, "height": 3}]})",
                                    R"(, "ground": [
        {"name": "Track", "shape": "plane", "position": [0, 0.01, 20], "size": [8, 0.02, 40],
         "color": "#C8A26B", "solid": false},
        {"name": "Joint", "shape": "cylinder", "position": [0, 0.02, 40], "size": [8, 0.02, 8],
         "color": "#C8A26B", "solid": false},
        {"name": "Post", "shape": "cylinder", "position": [5, 1, 40], "size": [0.3, 2, 0.3],
         "color": "#FFFFFF", "solid": false}])"),
                              "level_07.json", error);
    ASSERT_TRUE(l) << error;
    const engine::HeightGrid& g = *l->terrain->heights;
    // Three pieces and not four: the box from Level is gone. This also guards the indexing below.
    ASSERT_EQ(l->ground.size(), 3u);
    // The track and the joint are thin, wide and not solid, so they follow the relief. The post is
    // not solid either, but at 0.3 m wide and 2 m tall it stays upright.
    EXPECT_TRUE(l->ground[0].draped);
    EXPECT_TRUE(l->ground[1].draped);
    EXPECT_FALSE(l->ground[2].draped) << "an upright cylinder stands, it is not laid";
    // The written 0.01 is kept as the distance above the ground at the piece's middle.
    EXPECT_NEAR(l->ground[0].position.y, g.HeightAt(0, 20) + 0.01f, 1e-4f);
}

TEST(TerrainLoader, ALevelBayIsFlatAndASlopingOneTiltsWithTheGround) {
    {
        const LevelData l = BankLevel();
        const engine::HeightGrid& g = *l.terrain->heights;
        // Allows a lean of about a quarter of a degree, as acos(0.99999) is roughly 0.26 degrees.
        EXPECT_GT(l.parking.up.y, 0.99999f);
        // The offsets are taken from the bay's middle at (0, 40), with the y of each Vec2 serving
        // as z. On the untreated bank these points would differ in height, so equal heights show
        // that the ground itself was levelled.
        for (const Vec2 d : {Vec2(2, 4), Vec2(-2, -4), Vec2(2, -4), Vec2(0, 0)})
            EXPECT_NEAR(g.HeightAt(d.x, 40 + d.y), l.parking.position.y, 1e-3f) << d.x << d.y;
    }
    // The same bank with tilt switched on: the bay keeps the slope in place of being levelled.
    const LevelData l = BankLevel(R"(, "bay": {"tilt": true})");
    const engine::HeightGrid& g = *l.terrain->heights;
    // Rising to the north: the bay's up leans south, and its corners lie on one plane through
    // its middle.
    EXPECT_LT(l.parking.up.z, -0.02f);
    // The bank runs east to west, so the ground does not slope in x and the bay must not lean that
    // way.
    EXPECT_NEAR(l.parking.up.x, 0, 1e-3f);
    const Vec3 centre = l.parking.position;
    for (const Vec2 d : {Vec2(2, 4), Vec2(-2, -4), Vec2(2, -4), Vec2(-2, 4)}) {
        const Vec3 p(d.x, g.HeightAt(d.x, 40 + d.y), 40 + d.y);
        // With `up` of unit length the dot product is the point's distance from the plane through
        // the middle, so near 0 means the corner lies on it.
        EXPECT_NEAR(glm::dot(p - centre, l.parking.up), 0, 2e-3f) << d.x << " " << d.y;
    }
}

// ---- the heights ---------------------------------------------------------------------------

TerrainData Quiet() {
    // Switches off the shaping around the start, the bay and the rim, so that a test sees just the
    // features it adds. The cell of 2 puts the grid's points on even coordinates, which later
    // tests count on when they choose where to sample.
    TerrainData t;
    t.cell = 2;
    t.start.radius = 0;
    t.bay.radius = 0;
    t.rim = 0;
    return t;
}

engine::HeightGrid Heights(const TerrainData& t, std::vector<Vec2> path = {}) {
    // An 80 m square around the origin; with Quiet's cell that makes 80 / 2 + 1 = 41 points a
    // side. The empty default path gives no course to level.
    return MakeHeights(t, {-40, -40}, {40, 40}, {0, 0}, {0, 30}, t.bay.radius, path);
}

TEST(TerrainHeights, RollingGroundIsTheSeedsNoiseTimesTheAmplitude) {
    TerrainData t = Quiet();
    t.seed = 42;
    t.amplitude = 3;
    t.wavelength = 25;
    const engine::HeightGrid g = Heights(t);
    ASSERT_EQ(g.columns, 41);
    ASSERT_EQ(g.rows, 41);
    float low = 1e9f, high = -1e9f;
    // Steps of 3 and 5 sample 14 rows by 9 columns, spread over the grid, without checking all
    // 1681 points.
    for (int j = 0; j < g.rows; j += 3) {
        for (int i = 0; i < g.columns; i += 5) {
            // Turns grid indices into a place: column 5, row 3 lies at (-40 + 5 * 2, -40 + 3 * 2)
            // = (-30, -34).
            const Vec2 p = g.origin + Vec2(i, j) * g.spacing;
            EXPECT_NEAR(g.Node(i, j), 3 * RollingNoise(42, 3, 25, p.x, p.y), 1e-4) << i << " " << j;
            low = std::min(low, g.Node(i, j));
            high = std::max(high, g.Node(i, j));
        }
    }
    // Flat noise would pass the comparison above, since both sides would be 0; the spread rules
    // that out, and the next line holds the samples within the amplitude.
    EXPECT_GT(high - low, 1.5f) << "the ground rolls";
    EXPECT_LE(std::max(std::abs(low), std::abs(high)), 3.0f);
    t.seed = 43;
    EXPECT_NE(Heights(t).heights, g.heights) << "another seed, other hills";
}

TEST(TerrainHeights, HillsBanksAndDipsPeakAtTheirHeightAndEndAtTheirRadius) {
    TerrainData t = Quiet();
    // A hill without a second point is round; with one it is a bank along the line between the
    // two. The last two numbers are the radius and the height, and a negative height makes a dip.
    t.hills = {{{-20, -20}, std::nullopt, 10, 5},
               {{10, -30}, Vec2(30, -30), 6, 2},
               {{20, 20}, std::nullopt, 8, -3}};
    const engine::HeightGrid g = Heights(t);
    struct Case {
        const char* name;
        Vec2 at;
        float height;
    };
    // Half the radius gives half the height: 5 m from the top of the 10 m hill is 2.5 of 5, and 3
    // m beside the 6 m bank is 1 of 2. Points such as x = -15 fall between grid points, which the
    // tolerance allows for.
    const Case cases[] = {
        {"the hill's top", {-20, -20}, 5},  {"half way down the hill", {-15, -20}, 2.5f},
        {"the hill's foot", {-10, -20}, 0}, {"along the bank", {20, -30}, 2},
        {"beside the bank", {20, -27}, 1},  {"the dip's bottom", {20, 20}, -3},
        {"nothing in between", {0, 10}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(g.HeightAt(c.at.x, c.at.y), c.height, 0.02f);
    }
}

TEST(TerrainHeights, FlatAreasAreLevelOrAPlaneAndBlendIntoTheGround) {
    TerrainData t = Quiet();
    t.amplitude = 4;
    t.wavelength = 30;
    t.flats = {{{-20, 0}, 6, 5, std::nullopt, false},
               {{20, 0}, 6, 5, std::nullopt, true},
               {{0, -25}, 5, 0, 7.5f, false}};
    const engine::HeightGrid g = Heights(t);
    // The same ground with the flats taken out, as the reference for what the areas keep or
    // change.
    TerrainData plain = t;
    plain.flats.clear();
    const engine::HeightGrid natural = Heights(plain);
    const float level = g.HeightAt(-20, 0);
    EXPECT_NEAR(level, natural.HeightAt(-20, 0), 1e-3f) << "at the ground's own height";
    // Planes through their middles: the level one flat, the tilted one keeping a slope.
    const Vec3 c(20, g.HeightAt(20, 0), 0);
    // Two steps of 1 m along the surface, a in height towards x and b towards z. Their cross
    // product in this order is (-a, 1, -b), which points up; swapped, it would point down.
    const Vec3 gx(1, g.HeightAt(21, 0) - c.y, 0), gz(0, g.HeightAt(20, 1) - c.y, 1);
    const Vec3 up = glm::normalize(glm::cross(gz, gx));
    EXPECT_LT(up.y, 0.9999f) << "the tilted area keeps a slope";
    // Points whose cell lies wholly inside the areas.
    for (float dx = -3; dx <= 3; dx += 0.75f) {
        // The farthest sample is 3 m out both ways and its cell reaches 4 m, so the cell's outer
        // corner is about 5.7 m from the middle, still inside the radius of 6. Further out, a cell
        // would mix in blended ground.
        for (float dz = -3; dz <= 3; dz += 1.5f) {
            EXPECT_NEAR(g.HeightAt(-20 + dx, dz), level, 1e-3f);
            const Vec3 p(20 + dx, g.HeightAt(20 + dx, dz), dz);
            EXPECT_NEAR(glm::dot(p - c, up), 0, 2e-3f);
        }
    }
    EXPECT_NEAR(g.HeightAt(0, -25), 7.5f, 1e-4f) << "a given height";
    // 14 m from the middle is past the radius of 6 plus the 5 m of blending.
    EXPECT_NEAR(g.HeightAt(-20, 14), natural.HeightAt(-20, 14), 1e-4f) << "untouched beyond";
}

TEST(TerrainHeights, TheCourseIsLevelAcrossAndTheRimComesDownToNothing) {
    TerrainData t = Quiet();
    t.amplitude = 3;
    t.wavelength = 20;
    t.courseWidth = 10;
    t.rim = 8;
    const engine::HeightGrid g = Heights(t, {{-30, -20}, {30, -20}, {30, 30}});
    // Samples the first leg, stopping 10 m short of the corner at x = 30. The offsets reach 4 m to
    // each side, within half of the 10 m width.
    for (float along = -28; along <= 20; along += 4) {
        const float centre = g.HeightAt(along, -20);
        for (const float across : {-4.0f, -2.0f, 2.0f, 4.0f})
            EXPECT_NEAR(g.HeightAt(along, -20 + across), centre, 0.02f) << along << " " << across;
    }
    // One index serves rows and columns because the grid is square. The edges must be exactly 0,
    // not merely close.
    for (int i = 0; i < g.columns; ++i) {
        EXPECT_EQ(g.Node(i, 0), 0) << i;
        EXPECT_EQ(g.Node(i, g.rows - 1), 0) << i;
        EXPECT_EQ(g.Node(0, i), 0) << i;
        EXPECT_EQ(g.Node(g.columns - 1, i), 0) << i;
    }
}

TEST(TerrainHeights, HandGivenRowsAreMetAtTheirPointsAndSmoothBetween) {
    TerrainData t = Quiet();
    // Five rows of five, 20 m apart, cover the square from -40 to 40. Rows advance in z and
    // columns in x, so the 6 stands at (0, 0).
    t.rows = HeightRowsData{
        {-40, -40},
        20,
        {{0, 1, 2, 3, 4}, {1, 2, 3, 4, 5}, {0, 0, 6, 0, 0}, {2, 2, 2, 2, 2}, {4, 3, 2, 1, 0}}};
    const engine::HeightGrid g = Heights(t);
    for (std::size_t r = 0; r < t.rows->rows.size(); ++r) {
        for (std::size_t c = 0; c < t.rows->rows[r].size(); ++c) {
            // Each given point falls on a grid point, hence the tight tolerance: row 1, column 3
            // is (20, -20) with height 4.
            EXPECT_NEAR(g.HeightAt(-40 + 20.0f * c, -40 + 20.0f * r), t.rows->rows[r][c], 1e-4f)
                << r << " " << c;
        }
    }
    // A peak between lower neighbours stays a peak, smoothly.
    EXPECT_GT(g.HeightAt(0, 0), g.HeightAt(0, -6));
    // Along this line the heights go from 6 at z = 0 to 3 at z = -20, so they must keep falling on
    // the way.
    EXPECT_GT(g.HeightAt(0, -6), g.HeightAt(0, -14));
}

}  // namespace
}  // namespace game
