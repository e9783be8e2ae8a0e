// A level's detail: what a broken "detail" reports, the theme its ground and light give, and
// where the scatter, the rows along the edges and the groups place their items.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/level_data.h"

namespace game {
namespace {

using engine::Vec2;

// A small level on a 100 m square course with a straight path up its middle; `extra` more
// fields, `ground` its ground pieces.
std::string Level(
    const std::string& extra = "",
    const std::string& ground =
        R"({"shape": "box", "position": [0, -0.5, 50], "size": [200, 1, 200], "color": "#4C9A3A", "pattern": "grass"})") {
    // `extra` is pasted straight after the closing brace of the solution, so text given there has
    // to begin with a comma; the empty default adds nothing. `ground` goes between the brackets of
    // a list, so two pieces are passed as two objects with a comma between them. The default field
    // is a box 1 m high centred at y = -0.5, which puts its top at y = 0.
    return R"({"title": "T", "start": {"position": [0, 0, 0]},
        "boundary": {"min": [-50, -10], "max": [50, 90]},
        "ground": [)" +
           ground + R"(],
        "parking": {"position": [0, 0, 80]},
        "solution": {"points": [[0, 0], [0, 80]]})" +
           extra + "}";
}

// For text that is meant to parse. GoogleTest's ASSERT macros need a function that returns void,
// so a failure is recorded with EXPECT_TRUE and an empty LevelData goes back to the caller in
// place of dereferencing an empty result.
LevelData Parsed(const std::string& text) {
    std::string error;
    auto l = ParseLevel(text, "level_04.json", error);
    EXPECT_TRUE(l) << error;
    return l ? *l : LevelData{};
}

// Adds up items, not groups, because several groups may share one collider.
std::size_t Count(const LevelData& l, DetailCollider c) {
    std::size_t n = 0;
    for (const DetailGroupData& g : l.detail)
        if (g.collider == c) n += g.items.size();
    return n;
}

TEST(LevelDetail, FaultsNameTheFileTheFieldAndWhatWasExpected) {
    struct Case {
        const char* name;
        std::string extra;
        const char* message;
    };
    // Each text is the valid level of Level() with one faulty "detail" added, so the fault can't
    // come from the rest of the file. An index in a message counts from zero: detail.edges[0] is
    // the first edge.
    const Case cases[] = {
        {"a list, not an object", R"(, "detail": [])",
         "level_04.json: detail: expected an object, found an array"},
        {"density beyond the range", R"(, "detail": {"density": 5})",
         "level_04.json: detail.density: expected a number from 0 to 4, found 5"},
        {"unknown theme", R"(, "detail": {"theme": "moon"})",
         "level_04.json: detail.theme: expected one of \"green\""},
        {"a fence among the scattered kinds", R"(, "detail": {"kinds": ["pine", "fence"]})",
         "level_04.json: detail.kinds: expected plants and rocks"},
        {"an edge without a kind", R"(, "detail": {"edges": [{"offset": 9, "spacing": 20}]})",
         "level_04.json: detail.edges[0].kind: expected one of the kinds of detail"},
        {"an edge without spacing", R"(, "detail": {"edges": [{"kind": "rock", "offset": 9}]})",
         "level_04.json: detail.edges[0].spacing: expected a number from 0.5 to 1000, missing"},
        {"a group placed nowhere", R"(, "detail": {"groups": [{"kind": "bush"}]})",
         "level_04.json: detail.groups[0].kind: expected a group placed by"},
        {"unknown collider",
         R"(, "detail": {"groups": [{"kind": "bush", "at": [[1, 2]], "collider": "soft"}]})",
         "level_04.json: detail.groups[0].collider: expected one of \"none\""},
        {"sizes the wrong way round",
         R"(, "detail": {"groups": [{"kind": "rock", "scatter": {"count": 5, "scale": [2, 1]}}]})",
         "level_04.json: detail.groups[0].scatter.scale: expected [least, most]"},
        {"a fence line of one point",
         R"(, "detail": {"groups": [{"kind": "fence", "line": [[1, 2]]}]})",
         "level_04.json: detail.groups[0].line: expected at least 2 points"},
        {"a scatter over an empty area",
         R"(, "detail": {"groups": [{"kind": "rock", "scatter": {"count": 5, "area": {"min": [0, 0], "max": [0, 9]}}}]})",
         "level_04.json: detail.groups[0].scatter.area.max: expected a corner beyond min"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(ParseLevel(Level(c.extra), "level_04.json", error));
        // The message is looked for anywhere in the error, so a row may give just the part it
        // cares about and leave out, say, the rest of a list of allowed names. `error` is new for
        // each row, so text from an earlier row can't satisfy a later one.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(LevelDetail, TheThemeFollowsTheGroundAndTheLight) {
    struct Case {
        const char* name;
        std::string ground;
        std::string extra;
        DetailTheme theme;
    };
    // The same slab as the default of Level(), with colour and pattern left open, so nothing else
    // about the ground differs between the rows.
    const auto field = [](const std::string& colour, const std::string& pattern) {
        return R"({"shape": "box", "position": [0, -0.5, 50], "size": [200, 1, 200], "color": ")" +
               colour + R"(", "pattern": ")" + pattern + R"("})";
    };
    // Colour and pattern count together: #EEF3F7 and #F1EEE6 are both near white with tiles, yet
    // the first, with more blue than red, gives Snow and the second, with more red than blue,
    // gives Arid. The last three rows add a light or a terrain to a ground that gives another
    // theme by itself, which shows that these go before the ground's colour.
    const Case cases[] = {
        {"green grass", field("#4C9A3A", "grass"), "", DetailTheme::Green},
        {"yellow grass of a savanna", field("#D4B86A", "grass"), "", DetailTheme::Dry},
        {"red dirt", field("#C98A55", "dirt"), "", DetailTheme::Arid},
        {"cold white tiles", field("#EEF3F7", "tiles"), "", DetailTheme::Snow},
        {"warm white salt", field("#F1EEE6", "tiles"), "", DetailTheme::Arid},
        {"grey paving", field("#8A8F93", "tiles"), "", DetailTheme::Town},
        {"green grass under snow light", field("#4C9A3A", "grass"),
         R"(, "light": {"preset": "snow"})", DetailTheme::Snow},
        {"a terrain of sand", field("#4C9A3A", "grass"), R"(, "terrain": {"material": "sand"})",
         DetailTheme::Arid},
        {"a terrain of grass", field("#C98A55", "dirt"), R"(, "terrain": {"material": "grass"})",
         DetailTheme::Green},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DetailThemeOf(Parsed(Level(c.extra, c.ground))), c.theme);
    }
}

TEST(LevelDetail, EveryLevelGetsItsThemesPlantsOffTheCourse) {
    // The level has no "detail" field, so what is scattered here comes from the defaults alone.
    const LevelData l = Parsed(Level());
    const std::size_t solid = Count(l, DetailCollider::Solid);
    const std::size_t drawn = Count(l, DetailCollider::None);
    // Lower bounds, so the test doesn't hang on the exact number a seed gives; they also keep the
    // loop below from passing on an empty list.
    EXPECT_GE(solid, 30u);
    EXPECT_GE(drawn, 60u);
    for (const DetailGroupData& g : l.detail) {
        for (const DetailItem& item : g.items) {
            const Vec2 p{item.position.x, item.position.z};
            const bool inside = p.x > -50 && p.x < 50 && p.y > -10 && p.y < 90;
            // Inside the boundary they are solid; beyond it nothing reaches them.
            EXPECT_EQ(inside, g.collider == DetailCollider::Solid) << p.x << ", " << p.y;
            EXPECT_EQ(g.beyond, !inside);
            // The path runs from (0, 0) to (0, 80), so its nearest point has x = 0 and the item's
            // z held to 0..80. An item at (10, 85) is measured against (0, 80), about 11.2 m away.
            const Vec2 onPath{0, std::clamp(p.y, 0.0f, 80.0f)};
            // The item's scaled radius is added to the margin, so its rim and not just its centre
            // has to keep the distance.
            EXPECT_GE(glm::length(p - onPath),
                      kDetailMarginsDrawn.path + DetailRadius(g.kind) * item.scale);
            // Half the course, 50 m, plus a band of 30 m beyond it; the 0.01 allows for rounding.
            EXPECT_LE(std::abs(p.x), 50 + 30 + 0.01f);
            EXPECT_FLOAT_EQ(item.position.y, 0);  // the top of the field
        }
    }
    // The same level gives the same items; another seed others.
    const LevelData again = Parsed(Level());
    ASSERT_EQ(again.detail.size(), l.detail.size());
    EXPECT_EQ(again.detail[0].items[3].position, l.detail[0].items[3].position);
    const LevelData reseeded = Parsed(Level(R"(, "detail": {"seed": 99})"));
    EXPECT_NE(reseeded.detail[0].items[3].position, l.detail[0].items[3].position);
}

TEST(LevelDetail, DensityAndKindsChangeTheScatter) {
    const std::size_t normal = Count(Parsed(Level()), DetailCollider::None);
    // Zero density leaves no groups at all, not groups without items.
    EXPECT_EQ(Parsed(Level(R"(, "detail": {"density": 0})")).detail.size(), 0u);
    // The product comes before the division, in whole numbers: a baseline of 101 items gives 303 /
    // 2 = 151, and twice the density has to give more than that.
    EXPECT_GT(Count(Parsed(Level(R"(, "detail": {"density": 2})")), DetailCollider::None),
              normal * 3 / 2);
    const LevelData rocks = Parsed(Level(R"(, "detail": {"kinds": ["rock"]})"));
    // Without this check the loop below would pass on an empty list.
    ASSERT_FALSE(rocks.detail.empty());
    for (const DetailGroupData& g : rocks.detail)
        EXPECT_EQ(g.kind, DetailKind::Rock);
}

// Nothing stands on a built piece (a building, a pond) or on a pickup.
TEST(LevelDetail, NothingStandsOnWhatIsBuilt) {
    const std::string ground =
        R"({"shape": "box", "position": [0, -0.5, 50], "size": [200, 1, 200], "color": "#4C9A3A", "pattern": "grass"},
           {"name": "Shed", "shape": "box", "position": [-30, 2, 40], "size": [30, 4, 40], "color": "#884422"})";
    const LevelData l = Parsed(Level(R"(, "coins": [[25, 1, 30]])", ground));
    for (const DetailGroupData& g : l.detail) {
        for (const DetailItem& item : g.items) {
            const float r = DetailRadius(g.kind) * item.scale;
            const Vec2 p{item.position.x, item.position.z};
            // The shed is 30 by 40 m about (-30, 40), so it covers x from -45 to -15 and z from 20
            // to 60. Each side is moved out by the item's radius: with r = 1 no centre may lie
            // within x -46 to -14 and z 19 to 61.
            const bool onShed = p.x > -45 - r && p.x < -15 + r && p.y > 20 - r && p.y < 60 + r;
            EXPECT_FALSE(onShed) << p.x << ", " << p.y;
            EXPECT_GT(glm::length(p - Vec2(25, 30)), r + 1) << "on the coin";
        }
    }
}

TEST(LevelDetail, EdgesAreObstaclesBesideThePathClearOfTheBayAndTheStart) {
    // Zero density switches off the scatter but not the edges, so `detail` holds these two groups
    // in the order written. The rocks name neither sides nor collider and so show the defaults.
    const LevelData l = Parsed(Level(
        R"(, "detail": {"density": 0, "edges": [{"kind": "rock", "offset": 8, "spacing": 10}, {"kind": "fence", "offset": 12, "spacing": 6, "sides": "left", "collider": "solid"}]})"));
    ASSERT_EQ(l.detail.size(), 2u);
    const DetailGroupData& rocks = l.detail[0];
    EXPECT_EQ(rocks.collider, DetailCollider::Obstacle);
    EXPECT_EQ(l.detail[1].collider, DetailCollider::Solid);
    // Every 10 m on both sides of the 80 m path, less those near the start and the bay.
    EXPECT_GE(rocks.items.size(), 8u);
    // One rock every 10 m along 80 m makes 8 a side, 16 in all; a smaller number shows that places
    // were dropped.
    EXPECT_LT(rocks.items.size(), 16u);
    for (const DetailItem& item : rocks.items) {
        // The path runs along x = 0, so the size of x is the offset on either side.
        EXPECT_NEAR(std::abs(item.position.x), 8, 1e-3f);
        EXPECT_GE(glm::length(Vec2(item.position.x, item.position.z)),
                  kDetailMarginsSolid.start + DetailRadius(DetailKind::Rock) * item.scale);
        EXPECT_LT(item.position.z, 80 - 5 - kDetailMarginsSolid.bay);  // the bay is 10 m long
    }
    for (const DetailItem& item : l.detail[1].items) {
        EXPECT_NEAR(item.position.x, -12, 1e-3f);  // the left of a path up +z is -x
        // A fence run is as long as the spacing, so neighbouring runs meet end to end.
        EXPECT_NEAR(item.length, 6, 1e-3f);
    }
}

TEST(LevelDetail, GroupsByHandKeepOffTheCourseAndStandOnTheTerrain) {
    // The first bush stands at the centre of the hill, the second half a metre from the path. The
    // third gives four numbers: x, z, scale and yaw.
    const LevelData l = Parsed(Level(
        R"(, "terrain": {"hills": [{"at": [20, 40], "radius": 15, "height": 4}]},
           "detail": {"density": 0, "groups": [
             {"kind": "bush", "at": [[20, 40], [0.5, 40], [12, 40, 2, 90]]},
             {"kind": "kerb", "line": [[5, 10], [5, 30]]}]})"));
    ASSERT_EQ(l.detail.size(), 2u);
    const DetailGroupData& bushes = l.detail[0];
    // The bushes that remain keep their order, so items[1] below is the third one written.
    ASSERT_EQ(bushes.items.size(), 2u) << "the bush on the path is left out";
    EXPECT_GT(bushes.items[0].position.y, 3.0f);  // on the hill's top
    EXPECT_FLOAT_EQ(bushes.items[1].scale, 2);
    EXPECT_FLOAT_EQ(bushes.items[1].yaw, 90);
    // A 20 m kerb in runs of at most 8 m.
    float length = 0;
    for (const DetailItem& item : l.detail[1].items)
        length += item.length;
    // 20 / 8 = 2.5, rounded up to 3 runs, whose lengths must still add up to the whole line.
    EXPECT_EQ(l.detail[1].items.size(), 3u);
    EXPECT_NEAR(length, 20, 1e-3f);
}

TEST(LevelDetail, ShippedLevelsHoldHundredsOfItems) {
    for (const LevelData& l : LevelLibrary::Get().All()) {
        SCOPED_TRACE(l.file);
        std::size_t items = 0;
        for (const DetailGroupData& g : l.detail)
            items += g.items.size();
        EXPECT_GE(items, 200u);
        EXPECT_LE(items, 2000u);
    }
}

}  // namespace
}  // namespace game
