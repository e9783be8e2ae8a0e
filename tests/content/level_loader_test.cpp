// The level file format: what a broken file reports, and that every shipped level is sound.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "content/content_dir.h"
#include "content/level_data.h"
#include "content/vehicle_catalogue.h"

namespace game {
namespace {

// The smallest valid level; each case below breaks one field of it.
std::string Minimal(const std::string& extra = "", const std::string& parking = "") {
    // A given `parking` replaces the whole parking object, while `extra` is added after the
    // solution and has to begin with a comma. The exact spelling matters: two rows of the fault
    // table below find "position": [0, 0, 0] and [[0, 0], [0, 20]] in this text and replace them
    // by length, and std::string::replace throws if the search finds nothing. The path ends at the
    // bay's centre, z = 20.
    return R"({"title": "T", "start": {"position": [0, 0, 0]},
        "ground": [{"shape": "box", "position": [0, -0.5, 0], "size": [10, 1, 10], "color": "#336633"}],
        "parking": )" +
           (parking.empty() ? std::string(R"({"position": [0, 0, 20]})") : parking) +
           R"(, "solution": {"points": [[0, 0], [0, 20]]})" + extra + "}";
}

TEST(LevelLoader, TheSmallestLevelGetsAStandardParkingSpot) {
    std::string error;
    // The level's number comes from the file name, as the text holds none: level_07.json gives 7.
    const auto level = ParseLevel(Minimal(), "level_07.json", error);
    ASSERT_TRUE(level) << error;
    EXPECT_EQ(level->number, 7);
    ASSERT_EQ(level->parking.parts.size(), 3u);
    // Sets make the comparison independent of the order of the parts. Three parts and three
    // different values in each set together mean that no message and no collider occurs twice.
    std::set<std::string> messages, colliders;
    for (const auto& p : level->parking.parts) {
        messages.insert(p.message);
        colliders.insert(p.colliderName);
    }
    EXPECT_EQ(messages, (std::set<std::string>{"Front", "Back", "Middle"}));
    EXPECT_EQ(colliders,
              (std::set<std::string>{kParkFrontCollider, kParkBackCollider, kParkMiddleCollider}));
    // A finish is optional and stays empty when the file has none.
    EXPECT_FALSE(level->finish);
    // A point of the solution is written as [x, z], so [0, 20] becomes (0, 0, 20) with the height
    // filled in.
    EXPECT_EQ(level->solution.back().position, engine::Vec3(0, 0, 20));
}

TEST(LevelLoader, RepeatedShapesMakeARowOfNumberedCopies) {
    std::string error;
    // The count includes the piece itself, so 3 makes three cones and not four. Each is one step
    // further on: z = 2, 2 + 5 = 7 and 2 + 2 * 5 = 12.
    const auto level = ParseLevel(
        Minimal(R"(, "obstacles": [{"name": "Cone", "shape": "cone", "position": [1, 0, 2],
                   "size": [1, 1, 1], "color": "#FF8800", "repeat": {"count": 3, "step": [0, 0, 5]}}])"),
        "level_01.json", error);
    ASSERT_TRUE(level) << error;
    ASSERT_EQ(level->obstacles.size(), 3u);
    // Names count from one while the list counts from zero, so index 2 is "Cone 3".
    EXPECT_EQ(level->obstacles[2].name, "Cone 3");
    EXPECT_EQ(level->obstacles[2].position, engine::Vec3(1, 0, 12));
    EXPECT_EQ(level->obstacles[0].primitive, engine::Primitive::Cone);
}

TEST(LevelLoader, PropsKeepTheirKindPlaceAndSize) {
    std::string error;
    // Two kinds with different fields of their own: rows for the barrels, length and force for the
    // fence. The checks below go by index, so the props have to stay in the order of the file.
    const auto level = ParseLevel(Minimal(R"(, "props": [
        {"kind": "barrels", "position": [1, 0, 5], "yaw": 30, "rows": 3},
        {"kind": "fence", "position": [0, 0, 9], "length": 6, "force": 0.4}])"),
                                  "level_02.json", error);
    ASSERT_TRUE(level) << error;
    ASSERT_EQ(level->props.size(), 2u);
    EXPECT_EQ(level->props[0].kind, PropData::Kind::Barrels);
    EXPECT_EQ(level->props[0].position, engine::Vec3(1, 0, 5));
    EXPECT_FLOAT_EQ(level->props[0].yaw, 30);
    EXPECT_EQ(level->props[0].rows, 3);
    EXPECT_EQ(level->props[1].kind, PropData::Kind::Fence);
    EXPECT_FLOAT_EQ(level->props[1].length, 6);
    EXPECT_FLOAT_EQ(level->props[1].force, 0.4f);
    // A level without "props" is valid and has an empty list. The result is dereferenced
    // unchecked, which relies on Minimal() being valid.
    EXPECT_TRUE(ParseLevel(Minimal(), "level_02.json", error)->props.empty());
}

TEST(LevelLoader, FaultsNameTheFileTheFieldAndWhatWasExpected) {
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    // Most rows add a faulty field to Minimal(); two cut a piece out of its text and put another
    // in. The 21 and 17 are the lengths of the pieces taken out and must change with them. The
    // text of "no title" also lacks the ground, the parking and the solution, so that row shows
    // the title being reported first. Indices count from zero: props[1] in "long fence" is the
    // second prop, after a sound one.
    const Case cases[] = {
        {"not JSON", "{\"title\": ", "level_03.json: (file): expected JSON"},
        {"no title", R"({"start": {}})", "level_03.json: title: expected a string, missing"},
        {"start without position",
         Minimal().replace(Minimal().find("\"position\": [0, 0, 0]"), 21, "\"pos\": [0, 0, 0]"),
         "level_03.json: start.position: expected an array of 3 numbers, missing"},
        {"size of two", Minimal(R"(, "obstacles": [{"shape": "box", "position": [0, 0, 0],
                 "size": [1, 1], "color": "#FFFFFF"}])"),
         "level_03.json: obstacles[0].size: expected an array of 3 numbers"},
        {"unknown shape", Minimal(R"(, "obstacles": [{"shape": "pyramid", "position": [0, 0, 0],
                 "size": [1, 1, 1], "color": "#FFFFFF"}])"),
         "level_03.json: obstacles[0].shape: expected one of \"box\""},
        {"bad colour", Minimal(R"(, "obstacles": [{"shape": "box", "position": [0, 0, 0],
                 "size": [1, 1, 1], "color": "red"}])"),
         "level_03.json: obstacles[0].color: expected a colour"},
        {"flat piece", Minimal(R"(, "obstacles": [{"shape": "box", "position": [0, 0, 0],
                 "size": [1, 0, 1], "color": "#FFFFFF"}])"),
         "level_03.json: obstacles[0].size[1]: expected a number from 0.001 to 10000, found 0"},
        {"star as text", Minimal(R"(, "stars": ["here"])"),
         "level_03.json: stars[0]: expected an array of 3 numbers, found a string"},
        {"hint without index",
         Minimal(R"(, "directions": [{"position": [0, 1, 0], "size": [1, 1, 1]}])"),
         "level_03.json: directions[0].index: expected a whole number, missing"},
        {"mover without trigger",
         Minimal(R"(, "movers": [{"body": {"shape": "box", "position": [0, 0, 0], "size": [1, 1, 1],
                 "color": "#FFFFFF"}, "destination": [1, 0, 0]}])"),
         "level_03.json: movers[0].trigger: expected an object, missing"},
        {"one point", Minimal().replace(Minimal().find("[[0, 0], [0, 20]]"), 17, "[[0, 0]]"),
         "level_03.json: solution.points: expected at least 2 points"},
        {"prop without kind", Minimal(R"(, "props": [{"position": [0, 0, 5]}])"),
         "level_03.json: props[0].kind: expected one of \"crates\", \"barrels\", \"hay\", "
         "\"fence\", missing"},
        {"unknown prop", Minimal(R"(, "props": [{"kind": "piano", "position": [0, 0, 5]}])"),
         "level_03.json: props[0].kind: expected one of \"crates\""},
        {"prop without place", Minimal(R"(, "props": [{"kind": "hay"}])"),
         "level_03.json: props[0].position: expected an array of 3 numbers, missing"},
        {"tall stack", Minimal(R"(, "props": [{"kind": "crates", "position": [0, 0, 5],
                 "rows": 5}])"),
         "level_03.json: props[0].rows: expected a whole number from 1 to 4"},
        {"long fence", Minimal(R"(, "props": [{"kind": "hay", "position": [0, 0, 5]},
                 {"kind": "fence", "position": [0, 0, 5], "length": 40}])"),
         "level_03.json: props[1].length: expected metres from 2 to 30"},
        {"wild force", Minimal(R"(, "props": [{"kind": "barrels", "position": [0, 0, 5],
                 "force": -1}])"),
         "level_03.json: props[0].force: expected a strength from 0 to 5"},
        {"a sky of its own", Minimal(R"(, "sky": {"preset": "Evening"})"),
         "level_03.json: sky: expected \"light\" in its place"},
        {"unknown light", Minimal(R"(, "light": {"preset": "noon"})"),
         "level_03.json: light.preset: expected one of \"day\", \"overcast\""},
        {"sun too bright", Minimal(R"(, "light": {"preset": "dusk", "sunIntensity": 9})"),
         "level_03.json: light.sunIntensity: expected a number from 0 to 4"},
        {"sun under the horizon", Minimal(R"(, "light": {"sunHeight": -5})"),
         "level_03.json: light.sunHeight: expected a number from 2 to 90"},
        {"tint by name", Minimal(R"(, "light": {"sky": "dark"})"),
         "level_03.json: light.sky: expected a colour"},
        {"haze at the bumper", Minimal(R"(, "light": {"fogDistance": 0})"),
         "level_03.json: light.fogDistance: expected a number from 20 to 5000"},
        {"boundary inside out", Minimal(R"(, "boundary": {"min": [10, 10], "max": [0, 20]})"),
         "level_03.json: boundary.max: expected a corner beyond min"},
        {"tiny bay", Minimal("", R"({"position": [0, 0, 20], "size": [1, 3]})"),
         "level_03.json: parking.size: expected a bay of at least 2 by 5 metres"},
        {"part without collider", Minimal("", R"({"position": [0, 0, 20], "parts": [
                 {"message": "Front", "center": [0, 0, 0], "size": [1, 1, 1]}]})"),
         "level_03.json: parking.parts[0].colliderName: expected a string, missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(ParseLevel(c.text, "level_03.json", error));
        // rfind with position 0 can match at the very start alone, so this means "begins with".
        // The file name must therefore come first in the error, while the end of the error, such
        // as the value found, may be left out of a row.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
    }
}

TEST(LevelLoader, ABoundaryAndALightAreReadWithThePresetFillingTheRest) {
    std::string error;
    // The light names a preset and overrides three of its values; the fields it leaves out are
    // compared with the preset further down.
    const auto level = ParseLevel(Minimal(R"(, "boundary": {"min": [-5, -6], "max": [7, 8]},
        "light": {"preset": "night", "ambient": "#000000", "sunHeight": 90, "headlights": false})"),
                                  "level_08.json", error);
    ASSERT_TRUE(level) << error;
    // Stops the test before the optional value is dereferenced; the light gets the same check
    // below.
    ASSERT_TRUE(level->boundary);
    EXPECT_EQ(level->boundary->min, engine::Vec2(-5, -6));
    EXPECT_EQ(level->boundary->max, engine::Vec2(7, 8));
    ASSERT_TRUE(level->light);
    // The preset as it stands without the file's changes, to compare the untouched fields with.
    const LevelLight night = LightPreset("night");
    EXPECT_EQ(level->light->preset, "night");
    // Six hex digits carry no alpha, which is then read as 1.
    EXPECT_EQ(level->light->world.ambient, engine::Color(0, 0, 0, 1));
    // A height of 90 degrees puts the sun straight overhead, so the y of its direction is 1, the
    // sine of 90 degrees, up to rounding.
    EXPECT_NEAR(level->light->world.sunDirection->y, 1, 1e-6);
    EXPECT_FALSE(level->light->headlights);
    // The rest is the preset's.
    EXPECT_EQ(level->light->world.skyTint, night.world.skyTint);
    EXPECT_EQ(level->light->world.sunIntensity, night.world.sunIntensity);
    // The preset itself has its headlights on, so the false above can only have come from the
    // file.
    EXPECT_TRUE(night.headlights);
    // Without a "light" field the level's light stays empty and is not filled with a preset.
    EXPECT_FALSE(ParseLevel(Minimal(), "level_08.json", error)->light);
}

// A lamp piece sheds light in its glow's colour unless given one; its numbers are checked.
TEST(LevelLoader, ALampPieceIsReadWithItsReachAndStrength) {
    // `piece` goes inside the obstacle's own object, after a comma that is already there, so
    // unlike the `extra` of Minimal() it must not begin with one.
    const auto lampLevel = [](const std::string& piece) {
        return Minimal(
            R"(, "obstacles": [{"shape": "sphere", "position": [0, 5, 0], "size": [1, 1, 1],
            "color": "#FFFFFF", "solid": false, )" +
            piece + "}]");
    };
    std::string error;
    const auto level =
        ParseLevel(lampLevel(R"("emissive": "#FF800080", "lamp": {"reach": 20, "strength": 2})"),
                   "level_13.json", error);
    ASSERT_TRUE(level) << error;
    ASSERT_TRUE(level->obstacles.at(0).lamp);
    EXPECT_EQ(level->obstacles[0].lamp->reach, 20);
    EXPECT_EQ(level->obstacles[0].lamp->strength, 2);
    // The lamp has no colour of its own here and takes the one of the glow, #FF800080: red FF is
    // 1, green 80 is 128 / 255 and blue 00 is 0. The glow's alpha of 80 is not taken over; the
    // lamp's is 1.
    EXPECT_EQ(level->obstacles[0].lamp->color, engine::Color(1, 128 / 255.0f, 0, 1));
    const auto plain =
        ParseLevel(lampLevel(R"("lamp": {"color": "#00FF00"})"), "level_13.json", error);
    ASSERT_TRUE(plain) << error;
    EXPECT_EQ(plain->obstacles[0].lamp->color, engine::Color(0, 1, 0, 1));
    // A field left out of the lamp keeps the default of LampData, so the test still holds when
    // that default changes.
    EXPECT_EQ(plain->obstacles[0].lamp->reach, LampData{}.reach);
    // A glow alone makes no lamp; the piece needs a "lamp" field.
    EXPECT_FALSE(ParseLevel(lampLevel(R"("emissive": "#FFFFFF")"), "level_13.json", error)
                     ->obstacles[0]
                     .lamp);
    // A reach of zero is refused, not read as a lamp that is off. `error` is shared by all the
    // calls of this test, so each check of its text has to follow directly on the call it belongs
    // to.
    EXPECT_FALSE(ParseLevel(lampLevel(R"("lamp": {"reach": 0})"), "level_13.json", error));
    EXPECT_NE(error.find("reach"), std::string::npos) << error;
    EXPECT_FALSE(ParseLevel(lampLevel(R"("lamp": {"strength": -1})"), "level_13.json", error));
    EXPECT_NE(error.find("strength"), std::string::npos) << error;
}

TEST(LevelLoader, AProblemNamesTheFileOfALevelThatIsMissingOrBroken) {
    const auto dir = std::filesystem::temp_directory_path() / "trailpark_level_problem_test";
    // Clears what an earlier run may have left behind, since a stray level file would change the
    // results below.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the library loads the folder.
    std::ofstream(dir / "level_01.json") << Minimal();
    std::ofstream(dir / "level_02.json") << "{";
    const LevelLibrary lib = LevelLibrary::Load(dir);
    EXPECT_EQ(lib.Problem(1), "");
    // A file that is there but broken is reported with its own parse error.
    EXPECT_EQ(lib.Problem(2).rfind("level_02.json: (file): expected JSON", 0), 0u)
        << lib.Problem(2);
    // No file was written for level 3, so the name in the message is built from the number.
    EXPECT_EQ(lib.Problem(3), "level_03.json: (file): expected a level file in the content folder");
    // The broken level 2 doesn't count: the last level is the highest one that loaded.
    EXPECT_EQ(lib.LastLevel(), 1);
    std::filesystem::remove_all(dir);
}

TEST(LevelLoader, AMissingFileIsNamed) {
    std::string error;
    EXPECT_FALSE(LoadLevelFile("/nonexistent/level_09.json", error));
    // The message begins with the bare file name, without the folder it was looked for in.
    EXPECT_EQ(error.rfind("level_09.json: (file): expected a readable file", 0), 0u) << error;
}

TEST(LevelLoader, ALibraryKeepsTheGoodLevelsAndTheMessagesOfTheBadOnes) {
    const auto dir = std::filesystem::temp_directory_path() / "trailpark_levels_test";
    // The ASSERT below can leave the test before the folder is removed at its end, so leftovers
    // are cleared here as well.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto write = [&](const char* name, const std::string& text) {
        std::ofstream(dir / name) << text;
    };
    // Level 2 is written before level 1, while the checks below expect level 1 first in the
    // library.
    write("level_02.json", Minimal());
    write("level_01.json", Minimal());
    write("level_03.json", "{");
    // Valid JSON under a name that isn't a level's: the library passes over it, and it adds
    // neither a level nor an error.
    write("notes.json", "{}");
    const LevelLibrary lib = LevelLibrary::Load(dir);
    ASSERT_EQ(lib.All().size(), 2u);
    EXPECT_EQ(lib.All()[0].number, 1);
    EXPECT_EQ(lib.Count(), 2);
    // Level() takes a level's number, not an index, and gives null for one that didn't load.
    EXPECT_EQ(lib.Level(3), nullptr);
    ASSERT_EQ(lib.Errors().size(), 1u);
    EXPECT_EQ(lib.Errors()[0].rfind("level_03.json:", 0), 0u);
    std::filesystem::remove_all(dir);
}

// ---- the shipped levels ------------------------------------------------------------------

TEST(ShippedLevels, AtLeastThreeLoadWithoutFaultsNumberedFromOne) {
    const LevelLibrary& lib = LevelLibrary::Get();
    // GoogleTest evaluates the streamed message only when the check fails, so front() is not
    // called on an empty list.
    EXPECT_TRUE(lib.Errors().empty()) << lib.Errors().front();
    ASSERT_GE(lib.Count(), 3);
    // Looks up each number in turn, because a count alone wouldn't show a gap in the numbering.
    for (int n = 1; n <= lib.Count(); ++n)
        EXPECT_NE(lib.Level(n), nullptr) << n;
    // Every card of the menu's level page, 1 to 22, is a level that ships.
    EXPECT_EQ(lib.Count(), 22);
    EXPECT_EQ(lib.All().size(), 22u);
    EXPECT_TRUE(std::filesystem::exists(ContentDir() / "levels" / "level_01.json"));
}

TEST(ShippedLevels, EachHasASpotTheVehiclesFitAndThePathEndsInIt) {
    for (const LevelData& l : LevelLibrary::Get().All()) {
        SCOPED_TRACE(l.file);
        // A level may list its own parts, so their number is left open here; the set asks that
        // each of the three messages occurs at least once and no other does.
        std::set<std::string> messages;
        for (const auto& p : l.parking.parts) {
            messages.insert(p.message);
            EXPECT_TRUE(p.colliderName == kParkFrontCollider ||
                        p.colliderName == kParkBackCollider ||
                        p.colliderName == kParkMiddleCollider)
                << p.colliderName;
        }
        EXPECT_EQ(messages, (std::set<std::string>{"Front", "Back", "Middle"}));
        // The solution has to end at the centre of the bay to within a centimetre in x and z; the
        // height is not compared.
        const engine::Vec3 end = l.solution.back().position;
        EXPECT_NEAR(end.x, l.parking.position.x, 0.01);
        EXPECT_NEAR(end.z, l.parking.position.z, 0.01);
        // The y of the bay's size is its length on the ground, along z for a bay that isn't
        // turned.
        EXPECT_GE(l.parking.size.y, 9.0f);  // the longest vehicle is 8.5 m
        EXPECT_FALSE(l.obstacles.empty());
        EXPECT_FALSE(l.savePoints.empty());
        // Everything is drawn with a colour.
        for (const auto& s : l.ground)
            EXPECT_GT(s.color.a, 0) << s.name;
    }
}

TEST(ShippedLevels, TogetherTheyUseEveryKindOfLevelObject) {
    // The flags gather over all the levels: once one level has set a flag, |= keeps it true, so no
    // single level needs to hold every kind.
    bool mover = false, button = false, stars = false, coins = false, hints = false;
    int withProps = 0;
    for (const LevelData& l : LevelLibrary::Get().All()) {
        mover |= !l.movers.empty();
        button |= !l.buttons.empty();
        stars |= !l.stars.empty();
        coins |= !l.coins.empty();
        hints |= !l.directions.empty();
        // Counts the levels that have props, not the props, so two props in one level don't
        // satisfy the check below.
        withProps += l.props.empty() ? 0 : 1;
    }
    EXPECT_TRUE(mover && button && stars && coins && hints);
    EXPECT_GE(withProps, 2);
}

}  // namespace
}  // namespace game
