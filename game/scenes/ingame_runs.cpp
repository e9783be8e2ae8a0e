// The level-complete page's records and replay button, and the replay's bar.
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/kit/widget_kit.h"
#include "game/play/game_manager.h"
#include "game/play/run_director.h"
#include "game/scenes/ingame_builders.h"

namespace game {
namespace {

using engine::Object;
using engine::Vec2;
namespace pal = kit::palette;

// Needs gm.LevelCompletedPanel and gm.bottomContent set beforehand. The "Box" child is looked up
// by name, and if the panel, the box or the bottom row is absent it returns before building
// anything, leaving the page pointers in runs as they were.
void BuildPageParts(GameManager& gm, RunDirector& runs) {
    Object* page = gm.LevelCompletedPanel.Get();
    Object* box = page ? page->Find("Box") : nullptr;
    Object* bottom = gm.bottomContent.Get();
    if (!box || !bottom) return;
    // The right-hand side of the score rows, which the numbers leave free.
    engine::Image& card = kit::Picture(*box, "Records", {445, 40}, {250, 230}, "panel_round",
                                       pal::sky.WithAlpha(0.25f));
    card.raycastTarget = false;
    kit::Label(card.GetObject(), "Title", {0, 80}, {240, 50}, "RECORDS", 34, pal::deepBlue);
    // Starts with empty text; runs keeps the pointer so that the times can be written in later
    // without another lookup by name.
    runs.recordText =
        &kit::Label(card.GetObject(), "RecordTxt", {0, -25}, {240, 160}, "", 32, pal::dark);
    engine::Image& badge =
        kit::Picture(*box, "NewRecord", {455, 215}, {250, 72}, "panel_round", pal::red);
    badge.raycastTarget = false;
    // The 8 degrees are about the z axis, so the badge tilts in the plane of the screen and its
    // "NEW RECORD!" child tilts with it.
    badge.GetObject().SetLocalEulerAngles({0, 0, 8});
    kit::Label(badge.GetObject(), "Text", {0, 0}, {250, 70}, "NEW RECORD!", 34, pal::white);
    badge.GetObject().SetActive(false);
    runs.newRecord = &badge.GetObject();

    engine::Button& replay =
        kit::MakeButton(*bottom, "Replay", {-440, 0}, {200, 150}, "button_purple", pal::purple);
    kit::Picture(replay.GetObject(), "Icon", {0, 22}, {70, 70}, "icon_camera", pal::white)
        .raycastTarget = false;
    kit::Label(replay.GetObject(), "Caption", {0, -42}, {190, 50}, "REPLAY", 34, pal::white);
    // The lambda captures nothing: Bind hands it the director given as the second argument.
    kit::Bind(replay, runs, [](RunDirector& r) { r.StartReplay(); });
    replay.GetObject().SetActive(false);
    runs.replayButton = &replay.GetObject();
}

void BuildReplayBar(Object& canvas, RunDirector& runs) {
    Object& bar = kit::Widget(canvas, "ReplayBar", {0, 90}, {1240, 150}, {0.5f, 0});
    bar.AddComponent<engine::Image>().color = pal::dark.WithAlpha(0.55f);
    kit::Label(bar, "Title", {-470, 0}, {260, 90}, "REPLAY", 50, pal::yellow);
    engine::Image& track =
        kit::Picture(bar, "Track", {0, 48}, {560, 18}, "panel_round", pal::white.WithAlpha(0.3f));
    track.raycastTarget = false;
    // Has the same position and size as the track, so it covers the track exactly. With a
    // horizontal fill, an amount of 0.25 shows 140 of the 560 units.
    engine::Image& fill =
        kit::Picture(bar, "Progress", {0, 48}, {560, 18}, "panel_round", pal::yellow);
    fill.raycastTarget = false;
    fill.type = engine::Image::Type::Filled;
    fill.fillMethod = engine::Image::FillMethod::Horizontal;
    fill.SetFillAmount(0);
    runs.progressFill = &fill;

    engine::Button& pause = kit::MakeButton(bar, "ReplayPause", {-140, -18}, {240, 96},
                                            "button_green", pal::green, "PAUSE", 40);
    // The caption that MakeButton made is found under the name "Text" and then renamed, so the
    // lookup has to come first. The button also needs a caption, as the result is used without a
    // check.
    runs.pauseText = pause.GetObject().Find("Text")->GetComponent<engine::Text>();
    runs.pauseText->GetObject().name = "ReplayPauseTxt";
    kit::Bind(pause, runs, [](RunDirector& r) { r.ToggleReplayPause(); });
    engine::Button& speed = kit::MakeButton(bar, "ReplaySpeed", {140, -18}, {240, 96},
                                            "button_yellow", pal::yellow, "1x", 40);
    runs.speedText = speed.GetObject().Find("Text")->GetComponent<engine::Text>();
    runs.speedText->GetObject().name = "ReplaySpeedTxt";
    kit::Bind(speed, runs, [](RunDirector& r) { r.CycleReplaySpeed(); });
    engine::Button& close =
        kit::MakeButton(bar, "ReplayExit", {500, 0}, {110, 110}, "button_blue", pal::deepBlue);
    kit::Picture(close.GetObject(), "Icon", {0, 0}, {60, 60}, "icon_close", pal::white)
        .raycastTarget = false;
    kit::Bind(close, runs, [](RunDirector& r) { r.StopReplay(); });
    // Hidden last, once its children are built; the director shows it through replayBar.
    bar.SetActive(false);
    runs.replayBar = &bar;
}

}  // namespace

// The two halves are independent: when the page half returns early, the replay bar is still built.
void BuildRunParts(Object& canvas, GameManager& gm, RunDirector& runs) {
    BuildPageParts(gm, runs);
    BuildReplayBar(canvas, runs);
}

}  // namespace game
