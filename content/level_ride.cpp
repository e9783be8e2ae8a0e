// The ride section of a level file: tracks, carts and the HUD's speed sliders.
#include "content/level_ride.h"

#include <algorithm>
#include <cmath>

#include "content/json_reader.h"

namespace game {
namespace {

using sdk::track::PieceKind;

// ReadPiece casts the index of the matched name straight to PieceKind, so these names must stay in
// the order of its enumerators.
const std::vector<std::string> kKinds{"straight", "curveLeft", "curveRight", "slopeUp",
                                      "slopeDown"};
// The fault messages below spell these limits out as plain text, so a changed limit needs its
// message changed as well.
constexpr float kMaxLength = 500;  // metres per piece
constexpr std::size_t kMaxPieces = 64;
constexpr std::size_t kMaxTracks = 8;
constexpr std::size_t kMaxCarts = 8;
constexpr std::size_t kMaxSliders = 3;  // the HUD's column has room for three
constexpr float kMaxSpeed = 20;         // m/s, a cart's top speed

// Both ends of the range are allowed. The test is written as "not inside" so that a NaN, which
// fails every comparison, is refused too. The fallback goes through the same test, so a fallback
// outside the range makes the key compulsory.
float Ranged(const JsonReader& r, const char* key, float fallback, float lo, float hi,
             const std::string& expected) {
    const float v = r.Number(key, fallback);
    if (!(v >= lo && v <= hi)) r.Fail(key, expected);
    return v;
}

sdk::track::PieceShape ReadPiece(const JsonReader& r) {
    sdk::track::PieceShape p;
    p.kind = static_cast<PieceKind>(r.Choice("kind", kKinds, 0));
    p.length = r.Number("length");
    if (!(p.length > 0 && p.length <= kMaxLength)) r.Fail("length", "metres above 0, at most 500");
    // The fallback of 0 lies below the minimum of 2, so a curve that names no radius is refused.
    // Other kinds leave the radius at its default.
    if (p.kind == PieceKind::CurveLeft || p.kind == PieceKind::CurveRight) {
        p.radius = Ranged(r, "radius", 0, 2, 1000, "a radius of 2 to 1000 metres");
    }
    // The rise is a positive height for both slopes, and the kind alone tells up from down. A
    // piece 10 m long may rise by 5 m at most.
    if (p.kind == PieceKind::SlopeUp || p.kind == PieceKind::SlopeDown) {
        p.rise = r.Number("rise");
        if (!(p.rise > 0 && p.rise <= p.length * 0.5f)) {
            r.Fail("rise", "a height above 0 of at most half the piece's length");
        }
    }
    return p;
}

TrackData ReadTrack(const JsonReader& r) {
    TrackData t;
    t.name = r.Text("name");
    if (t.name.empty()) r.Fail("name", "a name");
    const JsonReader start = r.Object("start");
    t.position = start.Vector("position");
    t.yaw = start.Number("yaw", 0);
    const auto pieces = r.Objects("pieces", true);
    if (pieces.empty() || pieces.size() > kMaxPieces) r.Fail("pieces", "1 to 64 pieces");
    for (const JsonReader& p : pieces)
        t.pieces.push_back(ReadPiece(p));
    t.loop = r.Flag("loop", false);
    t.speed = Ranged(r, "speed", 0, 0, kMaxSpeed, "a speed of 0 to 20 m/s");
    return t;
}

}  // namespace

// Compares names in order and returns null when none matches. The pointer leads into the tracks
// vector, so it holds only until that vector changes or goes away.
const TrackData* RideData::Track(const std::string& name) const {
    for (const TrackData& t : tracks) {
        if (t.name == name) return &t;
    }
    return nullptr;
}

// Tracks are read first because carts and sliders refer to them by name and are checked against
// the finished list. The code after a failed check relies on Fail throwing.
RideData ReadRide(const JsonReader& r) {
    RideData ride;
    const auto tracks = r.Objects("tracks", true);
    if (tracks.empty() || tracks.size() > kMaxTracks) r.Fail("tracks", "1 to 8 tracks");
    for (const JsonReader& t : tracks) {
        TrackData track = ReadTrack(t);
        // The lookup comes before the push, so a track is compared with the earlier ones only and
        // the fault lands on the later of two equal names.
        if (ride.Track(track.name)) t.Fail("name", "a name no other track has");
        ride.tracks.push_back(std::move(track));
    }

    const auto carts = r.Objects("carts", true);
    if (carts.empty() || carts.size() > kMaxCarts) r.Fail("carts", "1 to 8 carts");
    for (const JsonReader& c : carts) {
        CartData cart;
        cart.name = c.Text("name", "Cart");
        cart.track = c.Text("track");
        const TrackData* on = ride.Track(cart.track);
        if (!on) c.Fail("track", "the name of one of the ride's tracks");
        // Indices count from 0: a track of three pieces accepts 0, 1 and 2.
        cart.piece = c.Integer("piece", 0);
        if (cart.piece < 0 || cart.piece >= static_cast<int>(on->pieces.size())) {
            c.Fail("piece", "the index of one of the track's pieces");
        }
        cart.computerDriven = c.Flag("computerDriven", false);
        // The cart's own default deck serves as the fallback and lies within the limits checked
        // next.
        cart.deck = c.Vector("deck", cart.deck);
        if (!(cart.deck.x >= 2 && cart.deck.x <= 8 && cart.deck.y > 0 && cart.deck.y <= 1 &&
              cart.deck.z >= 3 && cart.deck.z <= 20)) {
            c.Fail("deck", "a deck 2 to 8 m wide, up to 1 m thick and 3 to 20 m long");
        }
        cart.color = c.Colour("color", cart.color);
        ride.carts.push_back(cart);
    }

    for (const JsonReader& s : r.Objects("sliders")) {
        RideSliderData slider;
        slider.name = s.Text("name");
        if (slider.name.empty()) s.Fail("name", "a name");
        slider.label = s.Text("label", slider.name);
        slider.track = s.Text("track");
        if (!ride.Track(slider.track)) s.Fail("track", "the name of one of the ride's tracks");
        slider.max = Ranged(s, "max", 8, 0.5f, kMaxSpeed, "a top speed of 0.5 to 20 m/s");
        ride.sliders.push_back(slider);
    }
    if (ride.sliders.size() > kMaxSliders) r.Fail("sliders", "at most 3 sliders");
    const bool playerCart = std::any_of(ride.carts.begin(), ride.carts.end(),
                                        [](const CartData& c) { return !c.computerDriven; });
    // Computer-driven carts alone are fine as long as the ride has no sliders.
    if (!ride.sliders.empty() && !playerCart) {
        r.Fail("carts", "a cart not driven by the computer for the sliders to move");
    }
    return ride;
}

// A null ride is accepted as long as the solution has no ride steps; the first step found is
// refused before the pointer is used.
std::vector<RideStepData> ReadRideSteps(const JsonReader& solution, const RideData* ride,
                                        std::size_t points) {
    std::vector<RideStepData> steps;
    for (const JsonReader& s : solution.Objects("ride")) {
        if (!ride) s.Fail("slider", "a level with a ride");
        RideStepData step;
        step.at = s.Integer("at");
        // Starting from 0 means the first stop is at point 1 or later, and each stop must lie
        // beyond the one before. With 6 points the allowed indices are 1 to 4; after a stop at 2,
        // only 3 or 4 can follow.
        const int last = steps.empty() ? 0 : steps.back().at;
        if (step.at <= last || step.at + 1 >= static_cast<int>(points)) {
            s.Fail("at", "the index of a later point that is not the last");
        }
        step.slider = s.Text("slider");
        // The slider has to be found before the value is read, because its own maximum is the
        // upper limit for the value.
        const auto it =
            std::find_if(ride->sliders.begin(), ride->sliders.end(),
                         [&](const RideSliderData& d) { return d.name == step.slider; });
        if (it == ride->sliders.end()) s.Fail("slider", "the name of one of the ride's sliders");
        step.value = Ranged(s, "value", 0, 0, it->max, "a value within the slider's range");
        steps.push_back(step);
    }
    return steps;
}

}  // namespace game
