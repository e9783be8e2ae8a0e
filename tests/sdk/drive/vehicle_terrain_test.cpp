// The vehicle on a height-field ground: it stands still on a slope on its suspension, neither
// sinking into the ground nor bouncing, and drives over a bank.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/height_grid.h"
#include "engine/physics/height_field.h"
#include "tests/sdk/drive/vehicle_fixture.h"

namespace sdk::drive::testing {
namespace {

using engine::HeightGrid;

// A ground 160 m square, nodes 2 m apart, at the height the function gives.
std::shared_ptr<const HeightGrid> Relief(const std::function<float(float x, float z)>& height) {
    auto g = std::make_shared<HeightGrid>(HeightGrid::Flat(81, 81, 2, {-80, -80}));
    for (int j = 0; j < g->rows; ++j) {
        for (int i = 0; i < g->columns; ++i) {
            const engine::Vec2 p = g->origin + engine::Vec2(i, j) * g->spacing;
            g->heights[static_cast<std::size_t>(j * g->columns + i)] = height(p.x, p.y);
        }
    }
    return g;
}

class TerrainVehicleTest : public VehicleTest {
  protected:
    const HeightGrid& Lay(std::shared_ptr<const HeightGrid> grid) {
        grid_ = std::move(grid);
        Object::Create("Terrain").AddComponent<engine::HeightFieldCollider>().grid = grid_;
        return *grid_;
    }
    // A vehicle standing on the ground at x, z, heading `heading` degrees from +Z, tilted with
    // the ground there.
    VehicleController& Place(const VehicleSetup& setup, float x, float z, float heading) {
        const Vec3 up = grid_->NormalAt(x, z);
        const Quat tilt = glm::rotation(Vec3(0, 1, 0), up);
        const Quat yaw = glm::angleAxis(glm::radians(heading), Vec3(0, 1, 0));
        return Spawn(setup, Vec3(x, grid_->HeightAt(x, z) + 0.05f, z), tilt * yaw);
    }
    static bool AllGrounded(const VehicleController& v) {
        const auto& w = v.Wheels();
        return !w.empty() &&
               std::all_of(w.begin(), w.end(), [](const WheelState& s) { return s.grounded; });
    }
    std::shared_ptr<const HeightGrid> grid_;
};

struct RestCase {
    const char* name;
    VehicleSetup (*setup)();
    float heading;  // 0 nose uphill, 180 downhill, 90 across
};

class RestOnSlopeTest : public TerrainVehicleTest,
                        public ::testing::WithParamInterface<RestCase> {};

TEST_P(RestOnSlopeTest, StandsStillOnItsWheelsWithoutSinkingOrBouncing) {
    // Rising 12 % towards +Z, with a gentle roll across it.
    const HeightGrid& g =
        Lay(Relief([](float x, float z) { return 0.12f * z + 0.4f * std::sin(x * 0.15f); }));
    auto& v = Place(GetParam().setup(), 3, 5, GetParam().heading);
    Object& o = v.GetObject();
    Drive(v, 2, {});  // it settles on its springs
    const Vec3 rest = o.Position();
    float lowest = rest.y, highest = rest.y;
    bool grounded = true;
    Drive(v, 5, {}, [&] {
        lowest = std::min(lowest, o.Position().y);
        highest = std::max(highest, o.Position().y);
        grounded = grounded && AllGrounded(v);
    });
    EXPECT_LT(glm::length(o.Position() - rest), 0.03f) << "it crept";
    EXPECT_LT(highest - lowest, 0.02f) << "it bounced";
    EXPECT_TRUE(grounded) << "a wheel left the ground";
    // The origin sits on the ground under the body: a little under it with the springs loaded,
    // never sunk in.
    const float above = rest.y - g.HeightAt(rest.x, rest.z);
    EXPECT_GT(above, -0.2f);
    EXPECT_LT(above, 0.2f);
}

INSTANTIATE_TEST_SUITE_P(Vehicles, RestOnSlopeTest,
                         ::testing::Values(RestCase{"CompactUphill", &VehicleSetup::Compact, 0},
                                           RestCase{"CompactDownhill", &VehicleSetup::Compact, 180},
                                           RestCase{"TruckAcross", &VehicleSetup::Truck, 90},
                                           RestCase{"TruckDownhill", &VehicleSetup::Truck, 180},
                                           RestCase{"SportyUphill", &VehicleSetup::Sporty, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BankCase {
    const char* name;
    VehicleSetup (*setup)();
};

class BankTest : public TerrainVehicleTest, public ::testing::WithParamInterface<BankCase> {};

TEST_P(BankTest, FullGasClimbsTheBankAndComesDownBeyondIt) {
    // A bank 3.5 m high across the way, 36 m from foot to foot (17 degrees at its steepest).
    const HeightGrid& g = Lay(Relief([](float, float z) {
        const float d = std::abs(z - 20);
        return d < 18 ? 1.75f * (1 + std::cos(3.14159265f * d / 18)) : 0.0f;
    }));
    auto& v = Place(GetParam().setup(), 0, -10, 0);
    Object& o = v.GetObject();
    Drive(v, 1, {});
    float top = -1e9f, deepest = 1e9f;
    for (int k = 0; k < 40 && o.Position().z < 45; ++k) {
        Drive(v, 0.5, {.gas = 0.8f}, [&] {
            const Vec3 p = o.Position();
            if (std::abs(p.z - 20) < 1) top = std::max(top, p.y);
            deepest = std::min(deepest, p.y - g.HeightAt(p.x, p.z));
        });
    }
    EXPECT_GT(o.Position().z, 45) << "it did not get over the bank";
    EXPECT_GT(top, 3.0f) << "it did not go over the top";
    EXPECT_GT(deepest, -0.3f) << "it sank into the ground on the way";
    EXPECT_LT(std::abs(o.Position().x), 2.0f) << "it ran off its line";
}

INSTANTIATE_TEST_SUITE_P(Vehicles, BankTest,
                         ::testing::Values(BankCase{"Compact", &VehicleSetup::Compact},
                                           BankCase{"Truck", &VehicleSetup::Truck}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sdk::drive::testing
