// The ride section of the level format: tracks, carts, sliders and the solution's ride stops.
#include <gtest/gtest.h>

#include <string>

#include "content/level_data.h"

namespace game {
namespace {

// A small level with a ride; each argument replaces one part of it.
struct RideParts {
    // Quick has three pieces, so its piece indexes run from 0 to 2 and a cart at piece 3 is just
    // past the end. Its slope rises 2 over a length of 12, well under the limit of half the
    // length. Ring's two curves are half circles: 31.4 metres at radius 10 is about 3.14 radians,
    // so together they close the loop.
    std::string tracks = R"([
        {"name": "Quick", "start": {"position": [0, -0.9, 10], "yaw": 90},
         "pieces": [{"kind": "straight", "length": 10}, {"kind": "curveLeft", "length": 9.42, "radius": 6},
                    {"kind": "slopeUp", "length": 12, "rise": 2}]},
        {"name": "Ring", "start": {"position": [30, 0, 0]}, "loop": true, "speed": 4,
         "pieces": [{"kind": "curveRight", "length": 31.4, "radius": 10},
                    {"kind": "curveRight", "length": 31.4, "radius": 10}]}])";
    // Flatbed gives neither a piece nor a driver and so shows the defaults. It is also the cart
    // that meets the rule that at least one is not driven by the computer. Hazard sits on index 1,
    // the last piece of Ring.
    std::string carts = R"([{"name": "Flatbed", "track": "Quick"},
        {"name": "Hazard", "track": "Ring", "piece": 1, "computerDriven": true}])";
    // The maximum of 6 also bounds the solution: a step may set this slider to 5 but not to 7.
    std::string sliders =
        R"([{"name": "QuickSlider", "label": "QUICK", "track": "Quick", "max": 6}])";
    // The step points at index 1 of the four solution points written by Level, and names the
    // slider above. A case that renames the slider must change this part too.
    std::string steps = R"([{"at": 1, "slider": "QuickSlider", "value": 5}])";
};

// Joins the parts into the JSON as raw text, so each one must be a complete JSON array. The ride
// steps go under "solution", outside the "ride" object, which is why their faults are reported as
// solution.ride and not ride.
std::string Level(const RideParts& p) {
    return R"({"title": "T", "start": {"position": [0, 0, 0]},
        "ground": [{"shape": "box", "position": [0, -0.5, 0], "size": [10, 1, 10], "color": "#336633"}],
        "parking": {"position": [0, 0, 40]},
        "ride": {"tracks": )" +
           p.tracks + R"(, "carts": )" + p.carts + R"(, "sliders": )" + p.sliders + R"(},
        "solution": {"points": [[0, 0], [0, 10], [0, 30], [0, 40]], "ride": )" +
           p.steps + "}}";
}

// Parses the unchanged parts and compares the values that come back, then parses a level without a
// ride to show that the section is optional.
TEST(LevelRide, TracksCartsSlidersAndRideStopsAreRead) {
    std::string error;
    const auto level = ParseLevel(Level({}), "level_14.json", error);
    // Stops the test here on failure, since the lines below dereference the level and then its
    // ride.
    ASSERT_TRUE(level) << error;
    ASSERT_TRUE(level->ride);
    const RideData& ride = *level->ride;
    ASSERT_EQ(ride.tracks.size(), 2u);
    EXPECT_EQ(ride.tracks[0].position, engine::Vec3(0, -0.9f, 10));
    EXPECT_EQ(ride.tracks[0].yaw, 90);
    ASSERT_EQ(ride.tracks[0].pieces.size(), 3u);
    EXPECT_EQ(ride.tracks[0].pieces[1].kind, sdk::track::PieceKind::CurveLeft);
    EXPECT_EQ(ride.tracks[0].pieces[1].radius, 6);
    EXPECT_EQ(ride.tracks[0].pieces[2].rise, 2);
    // Quick does not mention "loop", so this checks the default, while Ring sets it.
    EXPECT_FALSE(ride.tracks[0].loop);
    EXPECT_TRUE(ride.tracks[1].loop);
    EXPECT_EQ(ride.tracks[1].speed, 4);
    ASSERT_EQ(ride.carts.size(), 2u);
    // Flatbed leaves "computerDriven" out, which reads as false.
    EXPECT_FALSE(ride.carts[0].computerDriven);
    EXPECT_TRUE(ride.carts[1].computerDriven);
    EXPECT_EQ(ride.carts[1].piece, 1);
    ASSERT_EQ(ride.sliders.size(), 1u);
    EXPECT_EQ(ride.sliders[0].label, "QUICK");
    EXPECT_EQ(ride.sliders[0].max, 6);
    // The steps are kept on the level itself, beside the ride and not inside it.
    ASSERT_EQ(level->rideSteps.size(), 1u);
    EXPECT_EQ(level->rideSteps[0].at, 1);
    EXPECT_EQ(level->rideSteps[0].value, 5);

    RideParts plain;
    // Written out by hand because Level always emits a "ride" object. Here both "ride" and
    // "solution.ride" are absent, which must give an empty optional and an empty list, not an
    // error.
    const auto noRide = ParseLevel(
        R"({"title": "T", "start": {"position": [0, 0, 0]},
        "ground": [{"shape": "box", "position": [0, -0.5, 0], "size": [10, 1, 10], "color": "#336633"}],
        "parking": {"position": [0, 0, 40]}, "solution": {"points": [[0, 0], [0, 40]]}})",
        "level_02.json", error);
    ASSERT_TRUE(noRide) << error;
    EXPECT_FALSE(noRide->ride);
    EXPECT_TRUE(noRide->rideSteps.empty());
}

// Each case breaks one part of a level that otherwise parses, so the reported fault can be traced
// to that change.
TEST(LevelRide, FaultsNameTheFileAndTheField) {
    struct Case {
        const char* name;
        RideParts parts;
        const char* message;
    };
    // Starts from the valid defaults, lets the given function edit them in place and returns the
    // result. The parameter is auto because every lambda passed in has a type of its own.
    const auto with = [](auto change) {
        RideParts p;
        change(p);
        return p;
    };
    // A message holds the file, the path to the field and the start of the expectation. Where it
    // ends early, as after "expected one of", the rest of the parser's text is left unchecked.
    const Case cases[] = {
        {"no tracks", with([](RideParts& p) { p.tracks = "[]"; }),
         "level_14.json: ride.tracks: expected 1 to 8 tracks"},
        {"unknown kind", with([](RideParts& p) {
             // The replaced track keeps the name Quick in this and the following cases, so the
             // default slider still finds it.
             p.tracks = R"([{"name": "Quick", "start": {"position": [0, 0, 0]},
                 "pieces": [{"kind": "loopTheLoop", "length": 10}]}])";
         }),
         "level_14.json: ride.tracks[0].pieces[0].kind: expected one of"},
        {"piece without length", with([](RideParts& p) {
             p.tracks = R"([{"name": "Quick", "start": {"position": [0, 0, 0]},
                 "pieces": [{"kind": "straight"}]}])";
         }),
         "level_14.json: ride.tracks[0].pieces[0].length: expected a number, missing"},
        {"tight curve", with([](RideParts& p) {
             // A radius of 0.5 is under the minimum of 2, while the length is an acceptable
             // positive number.
             p.tracks = R"([{"name": "Quick", "start": {"position": [0, 0, 0]},
                 "pieces": [{"kind": "curveRight", "length": 3, "radius": 0.5}]}])";
         }),
         "level_14.json: ride.tracks[0].pieces[0].radius: expected a radius of 2 to 1000 metres"},
        {"steep slope", with([](RideParts& p) {
             // Half of the length 4 is 2, so a rise of 3 is too steep.
             p.tracks = R"([{"name": "Quick", "start": {"position": [0, 0, 0]},
                 "pieces": [{"kind": "slopeDown", "length": 4, "rise": 3}]}])";
         }),
         "level_14.json: ride.tracks[0].pieces[0].rise: expected a height above 0 of at most half"},
        {"same name twice", with([](RideParts& p) {
             // Both tracks are valid alone. The fault is laid on the second, index 1, because the
             // first had the name before it.
             p.tracks = R"([{"name": "Quick", "start": {"position": [0, 0, 0]},
                 "pieces": [{"kind": "straight", "length": 4}]},
                 {"name": "Quick", "start": {"position": [0, 0, 0]},
                 "pieces": [{"kind": "straight", "length": 4}]}])";
         }),
         "level_14.json: ride.tracks[1].name: expected a name no other track has"},
        {"too fast", with([](RideParts& p) {
             p.tracks = R"([{"name": "Quick", "start": {"position": [0, 0, 0]}, "speed": 90,
                 "pieces": [{"kind": "straight", "length": 4}]}])";
         }),
         "level_14.json: ride.tracks[0].speed: expected a speed of 0 to 20 m/s"},
        {"cart on no track", with([](RideParts& p) { p.carts = R"([{"track": "Slow"}])"; }),
         "level_14.json: ride.carts[0].track: expected the name of one of the ride's tracks"},
        {"cart past the last piece",
         with([](RideParts& p) { p.carts = R"([{"track": "Quick", "piece": 3}])"; }),
         "level_14.json: ride.carts[0].piece: expected the index of one of the track's pieces"},
        {"tiny deck",
         with([](RideParts& p) { p.carts = R"([{"track": "Quick", "deck": [1, 0.3, 8]}])"; }),
         "level_14.json: ride.carts[0].deck: expected a deck 2 to 8 m wide"},
        {"only computer carts",
         with([](RideParts& p) { p.carts = R"([{"track": "Ring", "computerDriven": true}])"; }),
         "level_14.json: ride.carts: expected a cart not driven by the computer"},
        {"slider on no track", with([](RideParts& p) {
             p.sliders = R"([{"name": "S", "track": "Slow"}])";
             // The default step names QuickSlider, which this case has replaced with S. Without
             // the empty list the level would hold a second fault.
             p.steps = "[]";
         }),
         "level_14.json: ride.sliders[0].track: expected the name of one of the ride's tracks"},
        {"slider without range", with([](RideParts& p) {
             // Keeps the name QuickSlider so that the default step still refers to a known slider,
             // and the maximum of 0 is what is wrong.
             p.sliders = R"([{"name": "QuickSlider", "track": "Quick", "max": 0}])";
         }),
         "level_14.json: ride.sliders[0].max: expected a top speed of 0.5 to 20 m/s"},
        {"step at the last point", with([](RideParts& p) {
             // With four points the last index is 3, and a step there is refused, while the
             // default at 1 is accepted.
             p.steps = R"([{"at": 3, "slider": "QuickSlider", "value": 5}])";
         }),
         "level_14.json: solution.ride[0].at: expected the index of a later point"},
        {"step with an unknown slider",
         with([](RideParts& p) { p.steps = R"([{"at": 1, "slider": "Slow", "value": 5}])"; }),
         "level_14.json: solution.ride[0].slider: expected the name of one of the ride's sliders"},
        {"step beyond the slider", with([](RideParts& p) {
             // The slider ends at 6, so 7 is one too many.
             p.steps = R"([{"at": 1, "slider": "QuickSlider", "value": 7}])";
         }),
         "level_14.json: solution.ride[0].value: expected a value within the slider's range"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so that a message left by the previous one cannot satisfy
        // the check.
        std::string error;
        EXPECT_FALSE(ParseLevel(Level(c.parts), "level_14.json", error)) << c.name;
        // Looks for the message anywhere in the error, as several expectations give just its
        // beginning.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
    }
}

}  // namespace
}  // namespace game
