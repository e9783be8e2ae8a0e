// The driving aids on the HUD: the parking sensors' strip over the bottom of the screen (a row
// of segments and the gap for each bumper) with their beep and tone, and the bay guide under the
// steering-mode buttons (the vehicle's front, middle and back, each green once in its trigger).
#include <string>

#include "content/art/game_art.h"
#include "engine/audio/audio_clip_library.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/kit/widget_kit.h"
#include "game/play/game_manager.h"
#include "game/play/parking_aids.h"
#include "game/scenes/ingame_builders.h"

namespace game {
namespace {

using engine::Color;
using engine::Object;
using engine::Vec2;
namespace pal = kit::palette;

constexpr Color kBack{0.06f, 0.1f, 0.22f, 0.72f};
constexpr Color kUnlit{0.1f, 0.12f, 0.16f, 0.55f};
constexpr int kSegments = 6;
// Under the vehicle in the chase views, between the steering buttons and the pedals.
constexpr Vec2 kStripPos{0, 140}, kStripSize{330, 112};     // from the bottom middle
constexpr Vec2 kGuidePos{170, -340}, kGuideSize{220, 330};  // from the top left
constexpr Vec2 kSegmentSize{27, 36};
constexpr float kSegmentStep = 32;

engine::Image& Quiet(engine::Image& img) {
    img.raycastTarget = false;
    return img;
}

// One bumper's row: its letter, the segments (lit from the left as the gap closes) and the gap.
void StripRow(Object& strip, const char* name, const char* caption, float y,
              std::vector<engine::Ref<engine::Image>>& segments, engine::Ref<engine::Text>& gap) {
    kit::Label(strip, std::string(name) + "Name", {-140, y}, {40, 46}, caption, 30, pal::white);
    for (int i = 0; i < kSegments; ++i) {
        const float x = -112 + kSegmentStep * 0.5f + kSegmentStep * static_cast<float>(i);
        segments.emplace_back(&Quiet(kit::Picture(strip, std::string(name) + std::to_string(i),
                                                  {x, y}, kSegmentSize, "panel_round", kUnlit)));
    }
    gap = &kit::Label(strip, std::string(name) + "Gap", {118, y}, {86, 46}, "--", 26, pal::white);
}

void GuidePart(Object& guide, const char* name, const char* caption, float y,
               engine::Ref<engine::Image>& part) {
    engine::Image& p = Quiet(kit::Picture(guide, name, {0, y}, {170, 72}, "panel_round", pal::red));
    kit::Label(p.GetObject(), "Text", {0, 0}, {170, 70}, caption, 30, pal::white);
    part = &p;
}

engine::AudioSource& Sound(Object& parent, const char* name, std::string_view clip, bool loop) {
    auto& src = Object::Create(name, &parent).AddComponent<engine::AudioSource>();
    src.clip = engine::AudioClipLibrary::Get().Find(clip);
    src.playOnAwake = false;
    src.loop = loop;
    src.SetVolume(0.6f);
    return src;
}

}  // namespace

void BuildParkingAids(Object& hud) {
    Object& holder = kit::Fill(hud, "ParkingAids");
    auto& aids = holder.AddComponent<ParkingAids>();

    engine::Image& strip = Quiet(kit::Picture(holder, "SensorStrip", kStripPos, kStripSize,
                                              "panel_round", kBack, {0.5f, 0}));
    StripRow(strip.GetObject(), "Front", "F", 27, aids.frontSegments, aids.frontGap);
    StripRow(strip.GetObject(), "Rear", "R", -27, aids.rearSegments, aids.rearGap);
    strip.GetObject().SetActive(false);
    aids.sensorStrip = &strip.GetObject();

    engine::Image& guide = Quiet(
        kit::Picture(holder, "BayGuide", kGuidePos, kGuideSize, "panel_round", kBack, {0, 1}));
    Object& g = guide.GetObject();
    kit::Label(g, "Title", {0, 125}, {200, 50}, "BAY", 34, pal::yellow);
    GuidePart(g, "GuideFront", "FRONT", 55, aids.guideFront);
    GuidePart(g, "GuideMiddle", "MIDDLE", -30, aids.guideMiddle);
    GuidePart(g, "GuideBack", "BACK", -115, aids.guideBack);
    g.SetActive(false);
    aids.guidePanel = &g;

    aids.beepSource = &Sound(holder, "SensorBeep", clips::kSensorBeep, false);
    aids.toneSource = &Sound(holder, "SensorTone", clips::kSensorTone, true);
}

}  // namespace game
