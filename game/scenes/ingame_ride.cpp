// The rides of the "InGame" scene: tracks with their rails and supports, carts (the player's
// flatbed and computer-driven hazards), the speed control, and the HUD's speed sliders shown
// only while a level with a ride is shown.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "content/art/game_art.h"
#include "content/level_data.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_clip_library.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/physics/colliders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/kit/widget_kit.h"
#include "game/level/level_sounds.h"
#include "game/menu/sound_settings.h"
#include "game/play/game_manager.h"
#include "game/ride/ride_panel_link.h"
#include "game/ride/speed_control.h"
#include "game/scenes/ingame_builders.h"
#include "sdk/track/cart.h"
#include "sdk/track/track_piece.h"

namespace game {
namespace {

using engine::Color;
using engine::Object;
using engine::Primitive;
using engine::Vec2;
using engine::Vec3;
namespace pal = kit::palette;

// The rails, the sleepers, the cart's frame and its wheels are all sized from this gauge, so a
// change moves them together. Each rail and each wheel sits half of it, 1.2 m, from the centre
// line.
constexpr float kRailGauge = 2.4f;   // metres between the two rails
// An upper limit, not an exact length: DrawRails divides a piece evenly, so its segments come out
// at this length or shorter.
constexpr float kSegment = 3.0f;     // metres of rail drawn as one piece
constexpr float kSupportEvery = 12;  // metres between supports
constexpr float kSupportDepth = 9;   // metres a support reaches down from the rail
constexpr Color kRail{0.55f, 0.57f, 0.6f, 1};
constexpr Color kSleeper{0.45f, 0.3f, 0.18f, 1};
constexpr Color kSupport{0.42f, 0.42f, 0.45f, 1};
constexpr Color kDark{0.15f, 0.15f, 0.18f, 1};
constexpr Color kHudBack{0.06f, 0.1f, 0.22f, 0.72f};

// Returns the new renderer so that a caller can go on to set its pattern, second colour or gloss.
engine::MeshRenderer& Draw(Object& o, Primitive shape, Vec3 size, Color color) {
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.primitive = shape;
    r.size = size;
    r.color = color;
    return r;
}

// The position is in the parent's space. The part is drawn only; a caller that needs a collider or
// a tag adds it to the returned object.
Object& Part(Object& parent, std::string name, Vec3 at, Primitive shape, Vec3 size, Color color) {
    Object& o = Object::Create(std::move(name), &parent);
    o.SetLocalPosition(at);
    Draw(o, shape, size, color);
    return o;
}

// Rails, sleepers and supports along a piece, drawn only (nothing collides with them).
void DrawRails(Object& holder, const sdk::track::TrackPiece& piece) {
    const float len = piece.Length();
    // Rounds up so that no segment is longer than kSegment: 10 m gives ceil(3.33) = 4 segments of
    // 2.5 m. The minimum of 1 keeps the division below defined for a piece of zero length.
    const int n = std::max(1, static_cast<int>(std::ceil(len / kSegment)));
    const float step = len / static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
        const sdk::track::TrackPose a = piece.PoseAt(step * static_cast<float>(i));
        const sdk::track::TrackPose b = piece.PoseAt(step * static_cast<float>(i + 1));
        const sdk::track::TrackPose mid = piece.PoseAt(step * (static_cast<float>(i) + 0.5f));
        // Each segment is a straight box along the chord between its two end poses, turned as the
        // track is at its middle. The extra 5 cm makes neighbours overlap, so that no gap opens at
        // the joints of a bend.
        const float span = glm::length(b.position - a.position) + 0.05f;
        Object& seg = Object::Create("Rail", &holder);
        seg.SetPosition(mid.position);
        seg.SetRotation(mid.rotation);
        for (int side = -1; side <= 1; side += 2) {
            Part(seg, side < 0 ? "Rail L" : "Rail R", {side * kRailGauge * 0.5f, 0.1f, 0},
                 Primitive::Box, {0.16f, 0.2f, span}, kRail)
                .GetComponent<engine::MeshRenderer>()
                ->glossiness = 0.8f;
        }
        // 3.2 m wide, so it reaches 0.4 m past the centre of each rail. Its top lies 2 cm above
        // the track line and so cuts slightly into the rails' undersides, which leaves no slit
        // between them.
        Part(seg, "Sleeper", {0, -0.05f, 0}, Primitive::Box, {kRailGauge + 0.8f, 0.14f, 0.5f},
             kSleeper);
    }
    // Rounds down, and the loop below includes the last index, so a support stands at the start of
    // the piece and at each full 12 m: 30 m gives supports at 0, 12 and 24. A piece shorter than
    // 12 m still gets one.
    const int supports = static_cast<int>(len / kSupportEvery);
    for (int i = 0; i <= supports; ++i) {
        const sdk::track::TrackPose p = piece.PoseAt(kSupportEvery * static_cast<float>(i));
        Object& s = Object::Create("Support", &holder);
        // The centre is lowered by half the height plus 0.15 m, so the top ends just under the
        // sleepers. No rotation is set, so a support stays upright where the track climbs or
        // banks.
        s.SetPosition(p.position - Vec3(0, kSupportDepth * 0.5f + 0.15f, 0));
        Draw(s, Primitive::Box, {kRailGauge + 0.6f, kSupportDepth, 0.6f}, kSupport);
    }
}

// Each call makes a new controller, so one cart's Speed is not shared with another's. The single
// state has no transitions: Speed is the one value that changes.
std::shared_ptr<const engine::AnimatorController> WheelMachine() {
    auto c = std::make_shared<engine::AnimatorController>();
    c->states = {{"Roll", {}, 0}};
    c->floats["Speed"] = 0;
    return c;
}

// The cart starts at the start pose of the piece it is given, so that piece must not be null. The
// body has to be built before the drawing below, which looks its deck up by name.
sdk::track::Cart& BuildCart(Object& root, const CartData& data, sdk::track::TrackPiece* on) {
    Object& o = Object::Create(data.name, &root);
    auto& cart = o.AddComponent<sdk::track::Cart>();
    cart.computerDriven = data.computerDriven;
    // Set before BuildCartBody, which reads these settings. The space covers the deck's footprint
    // and is 3.5 m high.
    cart.settings.riderSpace = {data.deck.x, 3.5f, data.deck.z};
    sdk::track::BuildCartBody(o, cart.settings, data.deck);
    cart.SetCurrentTrack(on);
    const sdk::track::TrackPose start = on->StartPose();
    o.SetPosition(start.position);
    o.SetRotation(start.rotation);

    Object& deck = *o.Find("Deck");
    auto& plate = Draw(deck, Primitive::Box, data.deck, data.color);
    plate.pattern = engine::Pattern::Stripes;
    plate.secondColor = Color{data.color.r * 0.8f, data.color.g * 0.8f, data.color.b * 0.8f, 1};
    plate.patternScale = 0.6f;
    // The height left between the track line and the deck's underside. With a deck top at 1.2 m
    // and a deck 0.2 m thick this is 1.0 m, and the frame fills it from 0.3 to 0.8 m.
    const float under = cart.settings.deckHeight - data.deck.y;
    Part(o, "Frame", {0, under * 0.55f, 0}, Primitive::Box,
         {kRailGauge - 0.2f, under * 0.5f, data.deck.z - 1.2f}, kDark);

    Object& wheels = Object::Create("Wheels", &o);
    auto& anim = wheels.AddComponent<engine::Animator>();
    anim.controller = WheelMachine();
    auto& spin = wheels.AddComponent<sdk::track::WheelSpin>();
    spin.animator = &anim;
    // The axles stand 1.2 m in from the deck's ends: a deck 8 m long has them at 2.8 m before and
    // behind the middle.
    const float axle = data.deck.z * 0.5f - 1.2f;
    for (int end = -1; end <= 1; end += 2) {
        for (int side = -1; side <= 1; side += 2) {
            Object& w = Part(wheels, "Wheel", {side * kRailGauge * 0.5f, 0.4f, end * axle},
                             Primitive::Cylinder, {0.75f, 0.22f, 0.75f}, kDark);
            // Lays the cylinder on its side, with its 0.22 m thickness across the track, so that
            // it stands like a wheel.
            w.GetComponent<engine::MeshRenderer>()->axis = engine::Axis::X;
            // A plain round wheel looks the same at every angle. This bar is 2 cm wider than the
            // wheel and shows on both faces, so that the turning can be seen.
            Part(w, "Spoke", {0, 0, 0}, Primitive::Box, {0.24f, 0.1f, 0.6f}, kRail);
            spin.wheels.emplace_back(&w);
        }
    }
    // BuildRide passes this animator on to the speed control for the player's cart, so it must be
    // set before the cart is returned.
    cart.wheelAnim = &anim;

    if (data.computerDriven) {
        // A loaded wagon: its deck and load are obstacles.
        deck.tag = "Obstacle";
        // Half its 2.2 m height above the deck's top, so the load rests on the deck. It is a child
        // of the cart and moves with it.
        Object& load =
            Part(o, "Load", {0, cart.settings.deckHeight + 1.1f, 0}, Primitive::Box,
                 {data.deck.x - 0.4f, 2.2f, data.deck.z - 1.0f}, Color{0.75f, 0.2f, 0.15f, 1});
        // Part adds just a renderer; the collider repeats the drawn size, so the two must be
        // changed together.
        load.AddComponent<engine::BoxCollider>().size = {data.deck.x - 0.4f, 2.2f,
                                                         data.deck.z - 1.0f};
        load.tag = "Obstacle";
        auto& look = *load.GetComponent<engine::MeshRenderer>();
        look.pattern = engine::Pattern::Stripes;
        look.secondColor = Color{1, 0.85f, 0.2f, 1};
    } else {
        // Low kerbs at the deck's sides show its edges.
        for (int side = -1; side <= 1; side += 2) {
            // Placed in the deck's own space: the outer face is flush with the deck's side and the
            // underside rests on its top. On a deck 3 m wide a kerb runs from 1.3 to 1.5 m from
            // the middle.
            Part(deck, "Kerb", {side * (data.deck.x * 0.5f - 0.1f), data.deck.y * 0.5f + 0.05f, 0},
                 Primitive::Box, {0.2f, 0.1f, data.deck.z}, Color{1, 0.85f, 0.15f, 1});
        }
    }
    return cart;
}

// A ride sound on the player's cart per slider: a looping rumble whose volume follows it.
Object& RideSound(Object& cart, const std::string& name) {
    // The loop starts at once but at volume 0, so it is silent until its slider moves.
    // BuildRideHuds connects that slider later, when the HUD is made.
    Object& o = Object::Create("RideSound " + name, &cart);
    auto& src = o.AddComponent<engine::AudioSource>();
    src.clip = engine::AudioClipLibrary::Get().Find(kEngineStartClip);
    src.loop = true;
    src.playOnAwake = true;
    src.SetVolume(0);
    o.AddComponent<SoundBaseOnSlider>();
    return o;
}

}  // namespace

// Tracks come first because a cart needs a piece to stand on, and the speed control last because
// it needs the player's cart. BuildRideHuds finds the results again by the names "Ride" and
// "SpeedControl", so these must not change alone.
void BuildRide(const RideData& ride, Object& root) {
    Object& holder = Object::Create("Ride", &root);
    // Runs parallel to ride.tracks: laid[i] holds the pieces of track i, which pieceOf relies on.
    std::vector<std::vector<sdk::track::TrackPiece*>> laid;
    for (const TrackData& t : ride.tracks) {
        Object& track = Object::Create("Track " + t.name, &holder);
        const sdk::track::TrackPose start{t.position,
                                          glm::angleAxis(glm::radians(t.yaw), Vec3(0, 1, 0))};
        laid.push_back(sdk::track::LayCourse(&track, start, t.pieces, t.loop));
        Object& rails = Object::Create("Rails", &track);
        for (sdk::track::TrackPiece* p : laid.back()) {
            p->motorTargetSpeed = t.speed;
            p->brakeTargetSpeed = t.speed;
            DrawRails(rails, *p);
        }
    }
    // Finds a piece by its track's name, taking the first track that matches, and gives null for
    // an unknown name. The index must lie within that track's pieces.
    const auto pieceOf = [&](const std::string& name, int index) {
        for (std::size_t i = 0; i < ride.tracks.size(); ++i) {
            if (ride.tracks[i].name == name) return laid[i][static_cast<std::size_t>(index)];
        }
        // The cast gives both return statements the same type, without which the lambda's return
        // type could not be deduced.
        return static_cast<sdk::track::TrackPiece*>(nullptr);
    };
    sdk::track::Cart* player = nullptr;
    for (const CartData& c : ride.carts) {
        sdk::track::Cart& cart = BuildCart(holder, c, pieceOf(c.track, c.piece));
        // The first cart that is not computer-driven becomes the player's; later ones are built
        // but get no sliders or sound.
        if (!c.computerDriven && !player) player = &cart;
    }
    // Without sliders or a player's cart there is no SpeedControl object, and BuildRideHuds then
    // passes this level over.
    if (ride.sliders.empty() || !player) return;

    Object& sc = Object::Create("SpeedControl", &holder);
    auto& control = sc.AddComponent<SpeedControl>();
    // A soft tock: a slider dragged down plays it every frame the value drops.
    control.stopat1Prefab = []() -> Object& {
        Object& o = Object::Create("StopAt1");
        auto& src = o.AddComponent<engine::AudioSource>();
        src.clip = engine::AudioClipLibrary::Get().Find(clips::kRideStop);
        src.SetVolume(0.6f);
        src.playOnAwake = true;
        return o;
    };
    control.allWheelAnim.emplace_back(player->wheelAnim);
    for (const RideSliderData& s : ride.sliders) {
        // The slider stays null until BuildRideHuds fills it in. A course and a sound are added
        // per slider in the same order, so index i means the same slider in ride.sliders, courses
        // and allSoundBase.
        control.courses.push_back({nullptr, 1, pieceOf(s.track, 0)});
        control.allSoundBase.emplace_back(&RideSound(player->GetObject(), s.name));
    }
}

// Needs the levels already built and stored in gm.Levels by number, since it looks up each ride
// there. A level without a built speed control gets no HUD.
void BuildRideHuds(GameManager& gm, Object& canvas) {
    for (const LevelData& level : LevelLibrary::Get().All()) {
        if (!level.ride || level.ride->sliders.empty()) continue;
        Object* root = gm.Levels[static_cast<std::size_t>(level.number)].Get();
        Object* ride = root ? root->Find("Ride") : nullptr;
        Object* sc = ride ? ride->Find("SpeedControl") : nullptr;
        SpeedControl* control = sc ? sc->GetComponent<SpeedControl>() : nullptr;
        if (!control) continue;

        // The holder is shown with the level while the vehicle stands on the cart's deck; the
        // panel itself hides with the other in-level controls while a page is up.
        Object& hud = kit::Fill(canvas, "RideHud" + std::to_string(level.number));
        hud.SetActive(false);
        auto& link = ride->AddComponent<RidePanelLink>();
        link.panel = &hud;
        link.control = control;
        // Under the mode buttons and above the steering wheel: what to do now (a title and a
        // line under it), then a row per slider (its line's name and what moving it does, the
        // slider under them).
        const auto& sliders = level.ride->sliders;
        constexpr float kPad = 10, kTitle = 40, kLine = 34, kGap = 6, kRow = 112;
        // Two sliders give 20 + 40 + 34 + 6 + 224 = 324. The panel's centre is then set half of
        // this lower, so its top edge stays 175 below the screen's top however many rows there
        // are.
        const float height =
            2 * kPad + kTitle + kLine + kGap + kRow * static_cast<float>(sliders.size());
        engine::Image& panel = kit::Picture(hud, "RidePanel" + std::to_string(level.number),
                                            {330, -175 - height * 0.5f}, {600, height},
                                            "panel_round", kHudBack, {0, 1});
        gm.InGameContent.emplace_back(&panel);
        Object& p = panel.GetObject();
        // Positions inside the panel count from its centre. For a height of 324 the top is 152,
        // the first row starts at 72 and the second at -40.
        const float top = height * 0.5f - kPad;
        link.title = &kit::Label(p, "RideTitle", {0, top - kTitle * 0.5f}, {560, kTitle}, "", 30,
                                 pal::yellow);
        link.line = &kit::Label(p, "RideLine", {0, top - kTitle - kLine * 0.5f}, {560, kLine}, "",
                                24, pal::white, engine::TextAnchor::MiddleCenter, false);
        for (std::size_t i = 0; i < sliders.size(); ++i) {
            const RideSliderData& s = sliders[i];
            const float row = top - kTitle - kLine - kGap - kRow * static_cast<float>(i);
            link.labels.emplace_back(&kit::Label(p, s.name + "Label", {-130, row - 20}, {300, 36},
                                                 s.label, 28, pal::white,
                                                 engine::TextAnchor::MiddleLeft));
            link.values.emplace_back(&kit::Label(p, s.name + "Value", {170, row - 20}, {200, 36},
                                                 "", 28, pal::yellow,
                                                 engine::TextAnchor::MiddleRight));
            engine::Image& bar = kit::Picture(p, s.name, {0, row - 74}, {500, 40}, "panel_round",
                                              pal::dark.WithAlpha(0.6f));
            auto& slider = bar.GetObject().AddComponent<engine::Slider>();
            Object& fill = kit::Fill(bar.GetObject(), "Fill");
            auto& fillImage = fill.AddComponent<engine::Image>();
            fillImage.color = pal::orange;
            // Lets touches pass to the bar underneath, which carries the slider.
            fillImage.raycastTarget = false;
            Object& handle = kit::Widget(bar.GetObject(), "Handle", {0, 0}, {80, 80});
            auto& knob = handle.AddComponent<engine::Image>();
            knob.sprite = "knob";
            knob.color = pal::white;
            slider.fillRect = &fill;
            slider.handleRect = &handle;
            // The range is set before the value, so that 1 is judged against this row's own
            // maximum. The listener is added later and does not hear this first value.
            slider.SetMaxValue(s.max);
            slider.SetValue(1);
            control->courses[i].speedSlider = &slider;
            if (Object* sound = control->allSoundBase[i].Get()) {
                auto* volume = sound->GetComponent<SoundBaseOnSlider>();
                volume->speedSlider = &slider;
                // The listener keeps a reference it can test instead of a bare pointer, because
                // the sound belongs to the cart and the slider to the canvas, and one may go
                // before the other.
                engine::Ref<SoundBaseOnSlider> volumeRef(volume);
                slider.onValueChanged.AddLayoutListener([volumeRef](float) {
                    if (auto* v = volumeRef.Get()) v->ChangeOfVolue();
                });
            }
        }
    }
}

}  // namespace game
