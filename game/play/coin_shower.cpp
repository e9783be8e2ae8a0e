/*
 * Simulates a burst of coins with one state entry per coin widget, matched by index. Enabling the
 * component draws new random values for each coin and hides the widgets; Update then ages, moves
 * and shows them, and Place writes the state to the widget. A coin is hidden before its delay and
 * after its lifetime.
 */
#include "game/play/coin_shower.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"

namespace game {

// The top 24 bits divided by 2^24 give a value from 0 up to but not including 1, exact in a float.
// The seed runs on between bursts, so they differ.
float CoinShower::Random01() {
    seed_ = seed_ * 1664525u + 1013904223u;
    return static_cast<float>(seed_ >> 8) / 16777216.0f;
}

void CoinShower::OnEnable() {
    // Sizes the state to the coins and zeroes each age. Update indexes coins by this size, so the
    // list must not shrink during a burst.
    state_.assign(coins.size(), {});
    for (std::size_t i = 0; i < state_.size(); ++i) {
        Coin& c = state_[i];
        const float angle = glm::radians((Random01() * 2 - 1) * spread);
        const float v = speed * (0.6f + 0.8f * Random01());
        c.position = origin;
        c.velocity = {std::sin(angle) * v, std::cos(angle) * v};
        c.spin = 1.5f + 2.5f * Random01();
        c.phase = Random01();
        c.delay = 0.35f * Random01();
        if (engine::Object* coin = coins[i].Get()) coin->SetActive(false);
    }
}

void CoinShower::Update() {
    const float dt = engine::Time::DeltaTime();
    for (std::size_t i = 0; i < state_.size(); ++i) {
        Coin& c = state_[i];
        c.age += dt;
        const float t = c.age - c.delay;
        engine::Object* coin = coins[i].Get();
        if (!coin) continue;
        // A waiting coin skips the motion below, so it still leaves from origin at full speed.
        if (t < 0 || t > lifetime) {
            coin->SetActive(false);
            continue;
        }
        c.velocity.y -= gravity * dt;
        c.position += c.velocity * dt;
        Place(i);
        coin->SetActive(true);
    }
}

// Needs a live widget at i; Update checks that before calling.
void CoinShower::Place(std::size_t i) {
    const Coin& c = state_[i];
    engine::Object& coin = *coins[i].Get();
    const float t = c.age - c.delay;
    coin.SetLocalPosition({c.position.x, c.position.y, 0});
    // A flat coin turning about its upright axis shows as an ellipse that narrows and widens.
    const float flip = std::abs(std::cos(6.2831853f * (c.phase + c.spin * t)));
    coin.SetLocalScale({0.15f + 0.85f * flip, 1, 1});
    if (auto* img = coin.GetComponent<engine::Image>()) {
        // Fades over the last 0.4 seconds: with a lifetime of 2.2, t = 2.0 gives half opacity.
        const float fade = std::clamp((lifetime - t) / 0.4f, 0.0f, 1.0f);
        img->color.a = fade;
    }
}

int CoinShower::Live() const {
    int n = 0;
    for (const Coin& c : state_) {
        const float t = c.age - c.delay;
        // Coins still waiting out their delay have a negative t and count too.
        if (t <= lifetime) ++n;
    }
    return n;
}

}  // namespace game
