/*
 * Builds the boot page once, then animates it: a title that pops in, and a bar that fills while a
 * car drives along it. Progress is elapsed time over a set duration, not a measure of loading
 * work. BuildBootScreen hands the bar, the car and the track's width to a BootProgress on the
 * page, whose Update moves both from the same fraction.
 */
#include "game/scenes/boot_screen.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/kit/widget_kit.h"

namespace game {

namespace pal = kit::palette;
using engine::Object;

// The floor of a thousandth of a second prevents a division by zero, and the clamp holds the
// result at 1 once the time is up.
float BootProgress::Progress() const {
    return std::clamp(elapsed_ / std::max(seconds, 1e-3f), 0.0f, 1.0f);
}

// Time keeps adding up after the bar is full, so the car goes on bobbing at the end of the track.
void BootProgress::Update() {
    elapsed_ += engine::Time::DeltaTime();
    const float p = Progress();
    if (engine::Image* b = bar.Get()) b->SetFillAmount(p);
    if (Object* c = car.Get()) {
        // It bobs on its springs while it drives.
        const float bob = 6 * std::abs(std::sin(elapsed_ * 14));
        // Positions are measured from the lane's middle: on a track 1000 wide, a quarter of the
        // way is -500 + 250 = -250. The bob lies between 0 and 6, so the car never dips below its
        // line.
        c->SetLocalPosition({-trackWidth * 0.5f + trackWidth * p, bob, 0});
    }
}

void BuildBootScreen() {
    Object& canvas = Object::Create("BootCanvas");
    canvas.AddComponent<engine::Canvas>().scaleMode = engine::Canvas::ScaleMode::FitReference;
    Object& page = kit::Fill(canvas, "BootScreen");
    page.AddComponent<engine::Image>().color = pal::sky;
    Object& ground = kit::Fill(page, "Ground");
    auto& g = kit::Rect(ground);
    g.SetAnchors({0, 0}, {1, 0.3f});
    ground.AddComponent<engine::Image>().color = pal::green;

    engine::Image& title =
        kit::Picture(page, "BootTitle", {0, 250}, {1100, 320}, "panel_round", pal::orange);
    kit::Label(title.GetObject(), "BootTitleText", {0, 40}, {1060, 160}, "TRAIL PARK", 130,
               pal::white);
    kit::Label(title.GetObject(), "BootSubtitle", {0, -90}, {1000, 70}, "OFF-ROAD PARKING", 52,
               pal::yellow);
    // The small scale must be set before the tween starts, as the tween grows the title from there
    // to full size. Both labels are its children and grow with it.
    title.GetObject().SetLocalScale({0.4f, 0.4f, 1});
    engine::TweenOptions in;
    in.time = 0.6f;
    in.easing = "easeOutBack";
    engine::ScaleTo(title.GetObject(), {1, 1, 1}, in);

    // Track, bar, lane and the car's travel share this one width; if they differed, the car would
    // drift away from the end of the fill.
    constexpr float kTrack = 1000;
    engine::Image& track = kit::Picture(page, "BootTrack", {0, -230}, {kTrack, 44}, "panel_round",
                                        pal::dark.WithAlpha(0.45f));
    engine::Image& bar = kit::Picture(track.GetObject(), "BootBar", {0, 0}, {kTrack, 44},
                                      "panel_round", pal::yellow);
    bar.type = engine::Image::Type::Filled;
    bar.fillMethod = engine::Image::FillMethod::Horizontal;
    // Starts empty, so no full bar shows before the first Update.
    bar.SetFillAmount(0);
    // The car drives along the top of the bar, its wheels on it.
    Object& lane = kit::Widget(track.GetObject(), "BootLane", {0, 75}, {kTrack, 110});
    engine::Image& car = kit::Picture(lane, "BootCar", {0, 0}, {130, 110}, "icon_car", pal::red);
    kit::Label(page, "BootLoading", {0, -320}, {800, 70}, "Getting the park ready...", 40,
               pal::white);

    auto& progress = page.AddComponent<BootProgress>();
    progress.bar = &bar;
    progress.car = &car.GetObject();
    progress.trackWidth = kTrack;
}

}  // namespace game
