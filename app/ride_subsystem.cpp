// The ride's scenario commands and state-dump section.
#include "app/ride_subsystem.h"

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "app/parse.h"
#include "app/scenario.h"
#include "app/state_dump.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/slider.h"
#include "game/play/game_manager.h"
#include "game/ride/speed_control.h"
#include "sdk/track/cart.h"
#include "sdk/track/track_piece.h"

namespace app {
namespace {

using Args = ScenarioRunner::Args;
using Step = ScenarioRunner::Step;

nlohmann::json Vec(const engine::Vec3& v) {
    return {{"x", v.x}, {"y", v.y}, {"z", v.z}};
}

// "Track NAME/Piece N" for a piece the ride builder laid, else its object's path.
std::string PieceName(const sdk::track::TrackPiece* p) {
    if (!p) return {};
    const engine::Object& o = p->GetObject();
    // Goes one level up and no further; a piece without a parent gives its bare name.
    return o.Parent() ? o.Parent()->name + "/" + o.name : o.name;
}

nlohmann::json CartJson(const sdk::track::Cart& c) {
    return {{"name", c.GetObject().name},
            {"computerDriven", c.computerDriven},
            {"piece", PieceName(c.CurrentTrack())},
            {"distance", c.Distance()},
            {"position", Vec(c.GetObject().Position())},
            {"speed", c.Speed()},
            {"riders", c.RiderCount()}};
}

std::optional<nlohmann::json> RideSection() {
    if (!engine::Engine::HasCurrent()) return std::nullopt;
    engine::Engine& e = engine::Game();
    const auto carts = sdk::track::Cart::FindAll(e);
    game::SpeedControl* control = game::SpeedControl::instance.Get();
    // Either is enough: a level with carts but no speed control still gets a section, holding only
    // the cart list.
    if (carts.empty() && !control) return std::nullopt;
    nlohmann::json j;
    j["carts"] = nlohmann::json::array();
    for (const sdk::track::Cart* c : carts)
        j["carts"].push_back(CartJson(*c));
    if (!control) return j;
    j["courses"] = nlohmann::json::array();
    for (const game::Course& course : control->courses) {
        nlohmann::json c;
        // A course whose slider is gone still gets its entry, with null in the three slider
        // fields, so entry n here stays entry n of control->courses.
        const engine::Slider* s = course.speedSlider.Get();
        c["slider"] = s ? nlohmann::json(s->GetObject().name) : nlohmann::json();
        c["value"] = s ? nlohmann::json(s->Value()) : nlohmann::json();
        c["max"] = s ? nlohmann::json(s->MaxValue()) : nlohmann::json();
        c["lastSliderValue"] = course.lastSliderValue;
        c["pieces"] = nlohmann::json::array();
        for (const sdk::track::TrackPiece* p : sdk::track::CoursePieces(course.track.Get())) {
            c["pieces"].push_back({{"piece", PieceName(p)},
                                   {"motorTargetSpeed", p->motorTargetSpeed},
                                   {"brakeTargetSpeed", p->brakeTargetSpeed}});
        }
        j["courses"].push_back(c);
    }
    j["chosenCourse"] = control->chosenCourse;
    const sdk::track::Cart* cart = control->cart.Get();
    j["cart"] = cart ? CartJson(*cart) : nlohmann::json();
    // Only the first wheel animator is read. The empty test comes first because front() on an
    // empty vector is undefined; no animator gives null.
    engine::Animator* wheels =
        control->allWheelAnim.empty() ? nullptr : control->allWheelAnim.front().Get();
    j["wheelSpeed"] = wheels ? nlohmann::json(wheels->GetFloat("Speed")) : nlohmann::json();
    return j;
}

// Takes effect at once and waits for nothing, so a command on the next line runs in the same tick,
// before the game has had a frame to react.
Step SliderCmd(const Args& a, ScenarioRunner&) {
    engine::Object* obj = engine::Game().FindObject(a[0]);
    engine::Slider* slider = obj ? obj->GetComponent<engine::Slider>() : nullptr;
    if (!slider) return Step::Fail("no slider \"" + a[0] + "\" is shown");
    double v = 0;
    // An infinity or NaN is refused here and does not reach SetValue.
    if (!ToNumber(a[1], v) || !std::isfinite(v)) {
        return Step::Fail("\"" + a[1] + "\" is not a number (usage: slider NAME VALUE)");
    }
    // A drag keeps the value within the slider's range.
    slider->SetValue(static_cast<float>(v));
    return {};
}

// The player's vehicle stands at rest in the middle of the player cart's deck, facing along the
// rail, as if it had been driven on and stopped there.
Step BoardCart(const Args&, ScenarioRunner&) {
    game::SpeedControl* control = game::SpeedControl::instance.Get();
    // Each pointer is tested before the next is taken from it, and the vehicle is moved only after
    // all of them are found, so a failed command changes nothing.
    sdk::track::Cart* cart = control ? control->cart.Get() : nullptr;
    if (!cart) return Step::Fail("the level has no ride cart of the player's");
    game::GameManager* gm = game::GameManager::instance.Get();
    engine::Object* car = gm ? gm->player.Get() : nullptr;
    auto* body = car ? car->GetComponent<engine::Rigidbody>() : nullptr;
    if (!body) return Step::Fail("the level has no player vehicle");
    const engine::Object& deck = cart->GetObject();
    // The offset is turned by the deck's rotation, so on a sloping rail the vehicle is raised
    // along the deck's own up and not the world's. With a deckHeight of 0.5 it is put 0.6 above
    // the cart's origin, the extra 0.1 starting it clear of the deck.
    car->SetPosition(deck.Position() +
                     deck.Rotation() * engine::Vec3(0, cart->settings.deckHeight + 0.1f, 0));
    car->SetRotation(deck.Rotation());
    // Placing the object does not stop it: without these two lines the body could carry its old
    // speed and spin off the deck.
    body->SetVelocity(engine::Vec3(0));
    body->SetAngularVelocity(engine::Vec3(0));
    // Holds the script for a second so that the vehicle has time to settle before the next
    // command.
    return Step::Seconds(1);
}

}  // namespace

void RegisterRideSubsystem() {
    ScenarioRunner::Register("slider", "slider NAME VALUE", 2, 2, SliderCmd);
    ScenarioRunner::Register("board-cart", "board-cart", 0, 0, BoardCart);
    StateDump::AddSection("ride", RideSection);
}

}  // namespace app
