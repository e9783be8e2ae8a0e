// The rule that combines the sources of a vehicle's driver input, and the slots' lives.
#include "sdk/drive/driver_input.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace sdk::drive {
namespace {

using Held = std::vector<std::pair<DriveControl, float>>;

// One row of the table. An empty optional means the source never writes its slot, which is not the
// same as writing released controls.
struct Case {
    const char* name;
    std::optional<DriveControls> panel, keys, autopilot;
    Held scenario;  // controls a script holds
    DriveControls want;
};

// A panel with its steering sum past full lock, keys and pad, a pilot and a script.
const DriveControls kPanel{
    .gas = 0.6f, .brake = 0.2f, .steer = 1.5f, .handbrake = 1, .boost = 1.5f};
// Picked against the panel so that each rule shows: the larger gas is here, the larger brake is
// the panel's, and the opposite steering gives 1.5 - 0.6 = 0.9.
const DriveControls kKeys{.gas = 0.8f, .brake = 0, .steer = -0.6f, .handbrake = 0, .boost = 2.5f};
// Every value is below the panel's, so taking the larger one by mistake would show in the rows
// where the pilot must win.
const DriveControls kPilot{.gas = 0.3f, .brake = 0, .steer = 0.25f, .handbrake = 0, .boost = 1};

// A held zero is a value, not an absence: the row that holds Gas at 0 expects 0 although the keys
// ask for 0.8. Fields left out of an expected result keep their released defaults, and for boost
// that is 1.
const Case kCases[] = {
    {"nothing set is released", {}, {}, {}, {}, {}},
    {"the panel alone, its steering unclamped", kPanel, {}, {}, {}, kPanel},
    {"keys and pad alone as they are", {}, kKeys, {}, {}, kKeys},
    {"keys and pad beside the panel: the larger pedal, the summed steering",
     kPanel,
     kKeys,
     {},
     {},
     {.gas = 0.8f, .brake = 0.2f, .steer = 0.9f, .handbrake = 1, .boost = 2.5f}},
    {"released keys beside the panel take nothing from it",
     kPanel,
     DriveControls{},
     {},
     {},
     kPanel},
    {"the autopilot overrides the panel and the keys", kPanel, kKeys, kPilot, {}, kPilot},
    {"the autopilot alone", {}, {}, kPilot, {}, kPilot},
    {"a held control overrides the autopilot; the others stay the pilot's",
     kPanel,
     kKeys,
     kPilot,
     {{DriveControl::Steer, -1}},
     {.gas = 0.3f, .brake = 0, .steer = -1, .handbrake = 0, .boost = 1}},
    {"held controls override the panel and the keys, control by control",
     kPanel,
     kKeys,
     {},
     {{DriveControl::Gas, 0}, {DriveControl::Boost, 1}},
     {.gas = 0, .brake = 0.2f, .steer = 0.9f, .handbrake = 1, .boost = 1}},
    {"a held control alone; the rest released",
     {},
     {},
     {},
     {{DriveControl::Brake, 0.5f}},
     {.brake = 0.5f}},
};

TEST(DriverInputTest, TheSourcesCombineByOneRule) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        DriverInput in;
        // A source the row leaves empty is never set, so its slot stays unset for this
        // combination.
        if (c.panel) in.Set(InputSource::Panel, *c.panel);
        if (c.keys) in.Set(InputSource::KeysAndPad, *c.keys);
        if (c.autopilot) in.Set(InputSource::Autopilot, *c.autopilot);
        // The script's slot is written control by control, so those it does not name fall through
        // to the other sources.
        for (const auto& [control, value] : c.scenario)
            in.Set(InputSource::Scenario, control, value);
        const DriveControls got = in.Combined();
        EXPECT_FLOAT_EQ(got.gas, c.want.gas);
        EXPECT_FLOAT_EQ(got.brake, c.want.brake);
        EXPECT_FLOAT_EQ(got.steer, c.want.steer);
        EXPECT_FLOAT_EQ(got.handbrake, c.want.handbrake);
        EXPECT_FLOAT_EQ(got.boost, c.want.boost);
    }
}

TEST(DriverInputTest, ASlotKeepsItsValuesUntilItsSourceLetsGo) {
    DriverInput in;
    in.Set(InputSource::Panel, kPanel);
    in.Set(InputSource::Autopilot, kPilot);
    in.Set(InputSource::Scenario, DriveControl::Gas, 1);
    in.Set(InputSource::Scenario, DriveControl::Steer, 0.5f);
    EXPECT_FLOAT_EQ(in.Combined().gas, 1);
    EXPECT_FLOAT_EQ(in.Combined().gas, 1) << "reading the combination changes no slot";

    // Letting go of one held control leaves the other held.
    in.Clear(InputSource::Scenario, DriveControl::Gas);
    EXPECT_FALSE(in.IsSet(InputSource::Scenario, DriveControl::Gas));
    // The slot as a whole counts as set while at least one of its controls is held; Steer still
    // is.
    EXPECT_TRUE(in.IsSet(InputSource::Scenario));
    // Gas falls back to the pilot's 0.3 and not to the panel's 0.6, because the autopilot is still
    // set.
    EXPECT_FLOAT_EQ(in.Combined().gas, kPilot.gas);
    EXPECT_FLOAT_EQ(in.Combined().steer, 0.5f);

    // The pilot lets go: the panel drives again, with what it last wrote.
    in.Clear(InputSource::Scenario);
    in.Clear(InputSource::Autopilot);
    EXPECT_FALSE(in.IsSet(InputSource::Autopilot));
    // The panel wrote nothing in the meantime. Its slot kept 0.6 and 1.5 while it was overridden.
    EXPECT_FLOAT_EQ(in.Combined().gas, kPanel.gas);
    EXPECT_FLOAT_EQ(in.Combined().steer, kPanel.steer);

    // A new set replaces the whole slot.
    in.Set(InputSource::Panel, DriveControls{});
    // The handbrake goes from 1 to 0 and boost from 1.5 to 1: nothing of the earlier write is
    // merged in.
    EXPECT_FLOAT_EQ(in.Combined().handbrake, 0);
    EXPECT_FLOAT_EQ(in.Combined().boost, 1);
}

}  // namespace
}  // namespace sdk::drive
