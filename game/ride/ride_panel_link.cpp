#include "game/ride/ride_panel_link.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/ride/speed_control.h"
#include "sdk/drive/vehicle_controller.h"
#include "sdk/track/cart.h"

namespace game {

namespace {

// Standing still: the cart's speed along the rail, m/s.
constexpr float kStands = 0.05f;

void Say(const engine::Ref<engine::Text>& text, const std::string& words) {
    if (engine::Text* t = text.Get(); t && t->text != words) t->text = words;
}

}  // namespace

bool RidePanelLink::Aboard() {
    SpeedControl* sc = control.Get();
    const sdk::track::Cart* cart = sc ? sc->cart.Get() : nullptr;
    if (!cart) return false;
    if (!vehicle_) {
        for (sdk::drive::VehicleController* v :
             engine::Game().FindObjectsOfType<sdk::drive::VehicleController>()) {
            if (!v->externalController) vehicle_ = v;
        }
    }
    const sdk::drive::VehicleController* v = vehicle_.Get();
    const engine::Rigidbody* body = v ? v->Body() : nullptr;
    return body && cart->Carries(*body);
}

void RidePanelLink::ShowWords() {
    SpeedControl* sc = control.Get();
    if (!sc) return;
    const sdk::track::Cart* cart = sc->cart.Get();
    const int chosen = sc->chosenCourse;
    const bool standing = !cart || std::abs(cart->Speed()) < kStands;
    if (chosen != movedFor_) {
        movedFor_ = chosen;
        moved_ = false;
    }
    if (!standing) moved_ = true;
    float chosenValue = 0;
    if (chosen >= 0 && chosen < static_cast<int>(sc->courses.size())) {
        if (const engine::Slider* s =
                sc->courses[static_cast<std::size_t>(chosen)].speedSlider.Get())
            chosenValue = s->Value();
    }

    if (chosen < 0) {
        Say(title, "STOP ON THE DECK");
        Say(line, "A slider sends the cart along its line");
    } else if (!standing || !moved_) {
        Say(title, "STAY ON THE DECK");
        Say(line, "Lower the slider to slow the cart");
    } else if (chosenValue <= 0) {
        Say(title, "THE CART STANDS");
        Say(line, "Raise the slider to go on");
    } else {
        Say(title, "DRIVE OFF THE DECK");
        Say(line, "The cart has reached the dock");
    }

    for (std::size_t i = 0; i < values.size() && i < sc->courses.size(); ++i) {
        std::string words = "cart stands";
        if (chosen >= 0 && static_cast<std::size_t>(chosen) != i) {
            words = "not taken";
        } else if (chosen >= 0) {
            char text[32];
            std::snprintf(text, sizeof text, "%.1f m/s", static_cast<double>(chosenValue));
            words = chosenValue > 0 ? text : "stopped";
        }
        Say(values[i], words);
    }
}

void RidePanelLink::Show(bool shown) {
    engine::Object* p = panel.Get();
    if (!p || p->ActiveSelf() == shown) return;
    if (shown) ShowWords();
    p->SetActive(shown);
}

void RidePanelLink::OnEnable() {
    lastAboard_ = -1e9;
    Show(Aboard());
}

void RidePanelLink::OnDisable() {
    Show(false);
}

void RidePanelLink::Update() {
    const double now = engine::Time::GameTime();
    if (Aboard()) lastAboard_ = now;
    Show(now - lastAboard_ <= kLeaveSeconds);
    ShowWords();
}

}  // namespace game
