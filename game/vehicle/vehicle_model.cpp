// The drawn vehicles: each body built from its side view (the outline cut round the wheel
// arches, extruded across with bevelled edges and narrowed along its length), a glasshouse of
// glass and pillars, and the fittings of its style and set; one wheel of tyre and rim. The
// bodies' builders and their pieces are in vehicle_model_parts.h; here are the wheel, the
// choice of builder and the sharing of the meshes.
#include "game/vehicle/vehicle_model.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "content/vehicle_catalogue.h"
#include "engine/core/hash.h"
#include "game/kit/shape_builder.h"
#include "game/vehicle/vehicle_model_parts.h"

namespace game {

using engine::Color;
using engine::Vec2;
using kit::Paint;
using kit::ShapeBuilder;
using vehicle_parts::Frame;
using vehicle_parts::Palette;

namespace {

std::shared_ptr<const engine::ModelMesh> MakeWheel(const VehicleEntry& v, const Frame& f,
                                                   const Palette& p) {
    ShapeBuilder sb;
    const float R = f.R, h = f.wheelW * 0.5f;
    const float rimR = R * (v.retro ? 0.58f : (v.style == VehicleStyle::Truck ? 0.56f : 0.64f));
    const float sh = std::min(0.06f, h * 0.4f);
    const Paint rim{v.rim, 0.85f};
    const Paint rimDark{kit::Shade(v.rim, 0.35f), 0.4f};
    const Paint tread{Color{0.13f, 0.13f, 0.14f, 1}, 0.05f};
    const Paint white{Color{0.93f, 0.93f, 0.9f, 1}, 0.3f};
    const bool whitewall = vehicle_parts::Has(v, VehicleExtra::Whitewalls);
    const float wallMid = rimR + (R - rimR) * 0.45f;
    // From the inner face's middle out over the tyre and into the outer face's middle; the
    // outer face's rim alternates with dark gaps between spokes, so a turning wheel shows it,
    // and the tread with knobs. A whitewall tyre has a white band round each side.
    std::vector<Vec2> profile{{-h + 0.02f, 0}, {-h + 0.02f, rimR}, {-h, rimR + 0.01f}};
    std::vector<Paint> paints{rim, p.rubber};
    std::vector<Paint> odd{rimDark, p.rubber};
    auto add = [&](Vec2 to, const Paint& even, const Paint& other) {
        profile.push_back(to);
        paints.push_back(even);
        odd.push_back(other);
    };
    const Paint wall = whitewall ? white : p.rubber;
    if (whitewall) add({-h, wallMid}, wall, wall);
    add({-h, R - sh}, p.rubber, p.rubber);
    add({-h + sh, R}, p.rubber, tread);
    add({h - sh, R}, tread, p.rubber);
    add({h, R - sh}, p.rubber, tread);
    if (whitewall) add({h, wallMid}, p.rubber, p.rubber);
    add({h, rimR + 0.01f}, wall, wall);
    add({h - 0.025f, rimR * 0.92f}, rim, rim);
    add({h - 0.05f, rimR * 0.35f}, rim, rimDark);
    add({h - 0.02f, rimR * 0.25f}, rim, rim);
    add({h - 0.02f, 0}, rim, rim);
    sb.Lathe({0, 0, 0}, {1, 0, 0}, profile, 12, paints, odd);
    return sb.Finish();
}

}  // namespace

VehicleMeshes BuildVehicleMeshes(const VehicleEntry& entry) {
    using namespace vehicle_parts;
    const Frame f = FrameOf(entry);
    const Palette p = PaletteOf(entry);
    ShapeBuilder sb;
    const Build b{entry, f, p, sb};
    switch (entry.style) {
        case VehicleStyle::Jeep:
            BuildJeep(b);
            break;
        case VehicleStyle::Buggy:
            BuildBuggy(b);
            break;
        case VehicleStyle::Pickup:
            BuildPickup(b);
            break;
        case VehicleStyle::Truck:
            BuildTruck(b);
            break;
        case VehicleStyle::Van:
            BuildVan(b);
            break;
        case VehicleStyle::Coupe:
            BuildCoupe(b);
            break;
    }
    return {sb.Finish(), MakeWheel(entry, f, p)};
}

namespace {

// What a vehicle's look depends on, as a fingerprint.
std::uint64_t LookKey(const VehicleEntry& v) {
    // Whatever the builders read from the entry has to go into this key. A new field that changes
    // the look but is left out here would make two different vehicles share one mesh.
    std::uint64_t h = engine::kHashSeed;
    h = engine::HashBytes(h, v.name.data(), v.name.size());
    const int kind[2] = {static_cast<int>(v.style), v.retro ? 1 : 0};
    h = engine::HashBytes(h, kind, sizeof kind);
    // The order of the extras counts: the same extras listed differently give another key, which
    // costs a second build but no wrong look.
    for (VehicleExtra e : v.extras)
        h = engine::HashBytes(h, &e, sizeof e);
    const auto& s = v.setup;
    // Copied into a plain array of floats, so that the hash sees these eight measures and no other
    // part of the setup.
    const float numbers[] = {s.bodySize.x, s.bodySize.y, s.bodySize.z,  s.groundClearance,
                             s.wheelbase,  s.trackWidth, s.wheelRadius, s.wheelWidth};
    h = engine::HashBytes(h, numbers, sizeof numbers);
    for (const Color& c : {v.body, v.cabin, v.stripe, v.rim})
        h = engine::HashBytes(h, &c, sizeof c);
    return h;
}

}  // namespace

VehicleMeshes VehicleModelMeshes(const VehicleEntry& entry) {
    // Held by the models that show them, not here: the menu's fifteen showroom models let go
    // of theirs when the menu goes.
    struct Made {
        std::weak_ptr<const engine::ModelMesh> body, wheel;
    };
    static std::mutex lock;
    static std::map<std::uint64_t, Made> made;
    const std::uint64_t key = LookKey(entry);
    // Held during the build as well, so two threads that ask for the same look do not both make
    // it. The key needs no shared data and is worked out before.
    std::lock_guard<std::mutex> guard(lock);
    // A look asked for the first time gets an empty record here. Its weak pointers give null, so
    // it takes the same path as one whose meshes have been released.
    Made& m = made[key];
    // Taking shared ownership before the test means that meshes found here cannot vanish between
    // the test and the return.
    VehicleMeshes meshes{m.body.lock(), m.wheel.lock()};
    if (!meshes.body || !meshes.wheel) {
        meshes = BuildVehicleMeshes(entry);
        // The record keeps weak references, so the caller's copy is what holds the new meshes. A
        // released look leaves its record in the map, to be filled again on the next request.
        m = {meshes.body, meshes.wheel};
    }
    return meshes;
}

}  // namespace game
