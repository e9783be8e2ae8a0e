// The vehicle catalogue: the two sets, how different their vehicles are, and what every
// vehicle template carries for the level objects to recognise.
#include "content/vehicle_catalogue.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/engine.h"
#include "engine/physics/colliders.h"
#include "game/level/player_collision.h"
#include "game/vehicle/vehicle_factory.h"
#include "sdk/drive/vehicle_controller.h"

namespace game {
namespace {

// Find takes the car mode and a vehicle number that starts at 1, so number n is element n - 1 of
// its set.
TEST(VehicleCatalogue, TenRallyAndFiveRetroVehicles) {
    const VehicleCatalogue& c = VehicleCatalogue::Get();
    EXPECT_TRUE(c.Error().empty()) << c.Error();
    EXPECT_EQ(c.Rally().size(), 10u);
    EXPECT_EQ(c.Retro().size(), 5u);
    // Compares addresses: Find must return a pointer to the entry inside the catalogue, not to a
    // copy.
    EXPECT_EQ(c.Find(1, 1), &c.Rally()[0]);
    EXPECT_EQ(c.Find(2, 5), &c.Retro()[4]);
    EXPECT_EQ(c.Find(3, 5), &c.Retro()[4]);  // any car mode but 1 is the retro set
    // One past the ten rally vehicles gives null, as does number 0 in the next check, which lies
    // below the first vehicle.
    EXPECT_EQ(c.Find(1, 11), nullptr);
    EXPECT_EQ(c.Find(2, 0), nullptr);
}

// The shipped prices and video counts, by vehicle number; the retro set has the first five.
TEST(VehicleCatalogue, PricesAndVideosOfTheShippedSets) {
    // Both tables are indexed by position in the set, so they need at least as many entries as the
    // larger set has vehicles. Adding a vehicle to the rally set means adding a price and a video
    // count here.
    const int prices[] = {0, 50000, 80000, 120000, 140000, 150000, 200000, 250000, 300000, 320000};
    const int videos[] = {5, 6, 8, 10, 10, 10, 10, 10, 10, 10};
    const VehicleCatalogue& c = VehicleCatalogue::Get();
    for (int mode : {1, 2}) {
        for (std::size_t i = 0; i < c.Set(mode).size(); ++i) {
            SCOPED_TRACE(c.Set(mode)[i].name);
            EXPECT_EQ(c.Set(mode)[i].price, prices[i]);
            EXPECT_EQ(c.Set(mode)[i].videos, videos[i]);
        }
    }
}

// A vehicle that names no price or video count gets those of its number, the last ones past ten.
TEST(VehicleCatalogue, PriceAndVideosDefaultByTheVehicleNumber) {
    // The shortest vehicle these tests parse successfully, with neither a price nor a video count,
    // so both must come from its place in the set.
    const std::string one =
        R"({"name": "A", "body": [2, 1.5, 4], "mass": 1000, "engineForce": 5000,
            "topSpeed": 100, "steeringLock": 30, "colors": {"body": "#FFFFFF"}})";
    std::string rally;
    // Twelve copies reach two places beyond the ten defaults. They share the name "A", which the
    // parser accepts.
    for (int i = 0; i < 12; ++i)
        rally += (i ? "," : "") + one;
    // The retro set holds the same plain vehicle and then B, which states its own price and an
    // explicit zero for videos.
    const std::string text = R"({"rally": [)" + rally + R"(], "retro": [)" + one + "," +
                             R"({"name": "B", "price": 7, "videos": 0, "body": [2, 1.5, 4],
                                 "mass": 1000, "engineForce": 5000, "topSpeed": 100,
                                 "steeringLock": 30, "colors": {"body": "#FFFFFF"}}]})";
    std::string error;
    const auto c = VehicleCatalogue::Parse(text, "vehicles.json", error);
    ASSERT_TRUE(c) << error;
    // Price and videos for numbers 1 to 12. The last two pairs repeat the tenth, as numbers 11 and
    // 12 take the final default.
    const std::pair<int, int> expected[] = {{0, 5},       {50000, 6},   {80000, 8},   {120000, 10},
                                            {140000, 10}, {150000, 10}, {200000, 10}, {250000, 10},
                                            {300000, 10}, {320000, 10}, {320000, 10}, {320000, 10}};
    for (int n = 1; n <= 12; ++n) {
        EXPECT_EQ(c->Find(1, n)->price, expected[n - 1].first) << n;
        EXPECT_EQ(c->Find(1, n)->videos, expected[n - 1].second) << n;
    }
    // Numbering starts again in the retro set, so its first vehicle is free although twelve rally
    // vehicles come before it in the text.
    EXPECT_EQ(c->Find(2, 1)->price, 0);
    // B is number 2 and would cost 50000 by default; its own price of 7 wins.
    EXPECT_EQ(c->Find(2, 2)->price, 7);
    // An explicit 0 is kept as a value and not treated as missing, which would have given 6.
    EXPECT_EQ(c->Find(2, 2)->videos, 0);
}

// Pools both sets and compares their extremes, so a change to one vehicle's figures can fail the
// ratios at the end.
TEST(VehicleCatalogue, VehiclesFeelDifferent) {
    const VehicleCatalogue& c = VehicleCatalogue::Get();
    std::set<std::string> names;
    // The minimums start very high and the maximums at 0, so that the first vehicle replaces them
    // all.
    float shortest = 100, longest = 0, lightest = 1e9f, heaviest = 0, slowest = 1e9f, fastest = 0;
    for (int mode : {1, 2}) {
        for (const VehicleEntry& v : c.Set(mode)) {
            names.insert(v.name);
            shortest = std::min(shortest, v.setup.bodySize.z);
            longest = std::max(longest, v.setup.bodySize.z);
            lightest = std::min(lightest, v.setup.mass);
            heaviest = std::max(heaviest, v.setup.mass);
            slowest = std::min(slowest, v.setup.topSpeedKmh);
            fastest = std::max(fastest, v.setup.topSpeedKmh);
            // The parser demands the same of a given wheelbase; here it is checked on the finished
            // setup of the shipped vehicles.
            EXPECT_LT(v.setup.wheelbase, v.setup.bodySize.z) << v.name;
        }
    }
    // The set drops repeated names, so 15 means that the ten rally and five retro vehicles are all
    // named differently, across the sets too.
    EXPECT_EQ(names.size(), 15u);
    EXPECT_GT(longest, 2 * shortest);  // a long truck is not a compact car
    EXPECT_GT(heaviest, 5 * lightest);
    EXPECT_GT(fastest, 1.5f * slowest);
}

// Each vehicle's fittings come from its "parts" in order; the retro set's vehicles are built
// in the older manner, the rally set's not; every shipped vehicle has a look of its own.
TEST(VehicleCatalogue, PartsAndSetShapeTheLook) {
    // Left without its closing brace, so that the text below can either add "parts" to it or close
    // it as it is.
    const std::string a = R"({"name": "A", "body": [2, 1.5, 4], "mass": 1000,
        "engineForce": 5000, "topSpeed": 100, "steeringLock": 30, "colors": {"body": "#FFFFFF"})";
    const std::string text =
        R"({"rally": [)" + a + R"(, "parts": ["ladder", "fins"]}], "retro": [)" + a + "}]}";
    std::string error;
    const auto c = VehicleCatalogue::Parse(text, "vehicles.json", error);
    ASSERT_TRUE(c) << error;
    // Compares whole vectors, so the order of the parts counts as well as their presence.
    EXPECT_EQ(c->Rally()[0].extras,
              (std::vector<VehicleExtra>{VehicleExtra::Ladder, VehicleExtra::Fins}));
    EXPECT_FALSE(c->Rally()[0].retro);
    EXPECT_TRUE(c->Retro()[0].extras.empty());
    EXPECT_TRUE(c->Retro()[0].retro);
    // Takes the value of Whitewalls plus one as the number of extras, which is right while it is
    // the last enumerator. A new extra must be added to the name table as well, and this line
    // changed if it comes after Whitewalls.
    EXPECT_EQ(kVehicleExtraNames.size(), static_cast<std::size_t>(VehicleExtra::Whitewalls) + 1);

    // A look is the style together with the ordered extras. Two vehicles may share a style if
    // their parts differ, but a pair that occurs twice is stored once and makes the count fall
    // short of 15.
    std::set<std::pair<VehicleStyle, std::vector<VehicleExtra>>> looks;
    for (int mode : {1, 2})
        for (const VehicleEntry& v : VehicleCatalogue::Get().Set(mode))
            looks.insert({v.style, v.extras});
    EXPECT_EQ(looks.size(), 15u);
}

// Several entries lack more than the field under test, so these cases also depend on the order of
// checks. An entry with just a name and a price of -1 has no body either, yet the price is
// reported. Moving the body check ahead of price, videos or parts would change which message comes
// out.
TEST(VehicleCatalogue, FaultsNameTheFileTheFieldAndWhatWasExpected) {
    const std::pair<std::string, const char*> cases[] = {
        {R"({"rally": []})", "vehicles.json: retro: expected an array of objects, missing"},
        {R"({"rally": [{"name": "A"}], "retro": []})",
         "vehicles.json: rally[0].body: expected an array of 3 numbers, missing"},
        {R"({"rally": [{"name": "A", "body": [2, 1.5, 4], "mass": 1000, "engineForce": 5000,
              "topSpeed": 100, "steeringLock": 80, "colors": {"body": "#FFFFFF"}}], "retro": []})",
         "vehicles.json: rally[0].steeringLock: expected a number from 10 to 60, found 80"},
        {R"({"rally": [{"name": "A", "body": [2, 1.5, 4], "mass": 1000, "engineForce": 5000,
              "topSpeed": 100, "steeringLock": 30, "wheelbase": 5, "colors": {"body": "#FFF"}}],
              "retro": []})",
         "vehicles.json: rally[0].wheelbase: expected a wheelbase shorter than the body"},
        {R"({"rally": [{"name": "A", "body": [2, 1.5, 4], "mass": 1000, "engineForce": 5000,
              "topSpeed": 100, "steeringLock": 30, "drive": "four", "colors": {"body": "#FFF"}}],
              "retro": []})",
         "vehicles.json: rally[0].drive: expected one of \"front\", \"rear\", \"all\""},
        {R"({"rally": [{"name": "A", "price": -1}], "retro": []})",
         "vehicles.json: rally[0].price: expected a price from 0 to 100000000 coins"},
        {R"({"rally": [{"name": "A", "price": 2.5}], "retro": []})",
         "vehicles.json: rally[0].price: expected a whole number"},
        {R"({"rally": [{"name": "A", "videos": 101}], "retro": []})",
         "vehicles.json: rally[0].videos: expected a count from 0 to 100 videos"},
        {R"({"rally": [{"name": "A", "style": "jeep", "parts": ["roofRack", "wings"]}],
              "retro": []})",
         "vehicles.json: rally[0].parts[1]: expected one of \"roofRack\", "},
        {R"({"rally": [{"name": "A", "parts": "roofRack"}], "retro": []})",
         "vehicles.json: rally[0].parts: expected an array of texts, each one of"},
        {R"({"rally": [{"name": "A", "parts": [3]}], "retro": []})",
         "vehicles.json: rally[0].parts[0]: expected one of"},
    };
    for (const auto& [text, message] : cases) {
        std::string error;
        EXPECT_FALSE(VehicleCatalogue::Parse(text, "vehicles.json", error));
        // Searching backwards from position 0 can match at the very start alone, so this tests
        // that the error begins with the message. What follows, such as the rest of a list of
        // names, is free.
        EXPECT_EQ(error.rfind(message, 0), 0u) << error;
    }
}

// Builds the shipped vehicles one at a time and checks the names, tags and colliders on the live
// objects, not on the template.
TEST(VehicleTemplates, EveryVehicleCarriesWhatTheLevelObjectsRecognise) {
    engine::Engine e;
    for (int mode : {1, 2}) {
        for (const VehicleEntry& v : VehicleCatalogue::Get().Set(mode)) {
            SCOPED_TRACE(v.name);
            engine::Object* car = e.Instantiate(MakeVehicleTemplate(v));
            EXPECT_EQ(car->name, "Player");
            EXPECT_TRUE(car->CompareTag("Player"));
            EXPECT_NE(car->GetComponent<PlayerCollision>(), nullptr);
            auto* controller = car->GetComponent<sdk::drive::VehicleController>();
            // Asserted, not merely expected, because the next line dereferences it. A failure ends
            // the whole test, and the trace above tells which vehicle it was.
            ASSERT_NE(controller, nullptr);
            EXPECT_EQ(controller->Setup().mass, v.setup.mass);
            engine::Object* body = car->Find("colBody");
            ASSERT_NE(body, nullptr);
            // The collider sits on a child object, which needs the tag itself: the tag of the root
            // is checked separately above.
            EXPECT_TRUE(body->CompareTag("Player"));
            EXPECT_FALSE(body->GetComponent<engine::BoxCollider>()->isTrigger);
            // The body is centred on z = 0 for this check, so a body 4 long leaves room from -2 to
            // 2 for the centres of the parking colliders.
            const float half = v.setup.bodySize.z / 2;
            for (const char* name : {kParkFrontCollider, kParkBackCollider, kParkMiddleCollider}) {
                engine::Object* part = car->Find(name);
                ASSERT_NE(part, nullptr) << name;
                auto* box = part->GetComponent<engine::BoxCollider>();
                ASSERT_NE(box, nullptr);
                // The parking colliders are triggers, unlike the solid body, so they report an
                // overlap without pushing anything.
                EXPECT_TRUE(box->isTrigger);
                EXPECT_LT(std::abs(part->LocalPosition().z), half);
            }
            EXPECT_GT(car->Find(kParkFrontCollider)->LocalPosition().z, 0);  // +Z is the front
            // Removed at once, so that the next vehicle is not built beside another object named
            // "Player".
            e.DestroyImmediate(*car);
        }
    }
}

}  // namespace
}  // namespace game
