// Scenario commands of the window: screenshots and checks on what is on the screen.
//   screenshot FILE                         write a PNG of the window now (a relative FILE goes
//                                           under $TRAILPARK_SCREENSHOT_DIR when it is set)
//   capture NAME                            keep a picture of the window now under a name
//   expect-picture NAME not-blank           the picture shows something
//   expect-picture NAME differs OTHER [R]   two pictures differ in a region (all, top, middle,
//   expect-picture NAME same OTHER [R]      bottom) / look the same there
//   expect-drawn OBJECT                     the object's widget is drawn where its rectangle is

#include <cstdlib>
#include <filesystem>
#include <map>

#include "app/scenario.h"
#include "app/window_pictures.h"
#include "app/window_subsystem.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/render/renderer.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"

namespace app::window_detail {
namespace {

using Args = ScenarioRunner::Args;
using Step = ScenarioRunner::Step;

// A name in double quotes (built by appending: GCC 12 warns wrongly about "\"" + text).
std::string Quoted(const std::string& name) {
    std::string q;
    q.reserve(name.size() + 2);
    q.append(1, '"').append(name).append(1, '"');
    return q;
}

std::map<std::string, Picture>& Captures() {
    static std::map<std::string, Picture> pictures;
    return pictures;
}

Step Screenshot(const Args& a, ScenarioRunner&) {
    auto pic = CapturePicture();
    if (!pic) {
        engine::Log::Info("screenshot " + a[0] + " skipped: no window");
        return {};
    }
    // A relative path goes under TRAILPARK_SCREENSHOT_DIR when that is set (test runs keep
    // their pictures there), else under the working directory.
    std::filesystem::path path = a[0];
    if (const char* dir = std::getenv("TRAILPARK_SCREENSHOT_DIR"); dir && path.is_relative()) {
        path = std::filesystem::path(dir) / path;
    }
    std::string error;
    if (!engine::WritePng(path.string(), pic->width, pic->height, pic->rgba, error)) {
        return Step::Fail(error);
    }
    return {};
}

Step Capture(const Args& a, ScenarioRunner&) {
    auto pic = CapturePicture();
    if (!pic) return Step::Fail("needs a window (a scenario with the line \"# window\")");
    Captures()[a[0]] = std::move(*pic);
    return {};
}

Step ExpectPicture(const Args& a, ScenarioRunner&) {
    auto it = Captures().find(a[0]);
    if (it == Captures().end()) return Step::Fail("no picture \"" + a[0] + "\" captured");
    const Picture& p = it->second;
    const std::string& check = a[1];
    if (check == "not-blank") {
        engine::Rect all;
        NamedRegion(p, "all", all);
        const PictureStats s = Analyze(p, all);
        if (!NotBlank(s)) {
            return Step::Fail(Quoted(a[0]) + " is blank (" + std::to_string(s.distinctColors) +
                              " colours, spread " + std::to_string(s.luminanceSpread) + ")");
        }
        return {};
    }
    if (check != "differs" && check != "same") return Step::Fail("unknown check \"" + check + "\"");
    if (a.Count() < 3) return Step::Fail(check + " needs the other picture's name");
    auto other = Captures().find(a[2]);
    if (other == Captures().end()) return Step::Fail("no picture \"" + a[2] + "\" captured");
    engine::Rect region;
    const std::string regionName = a.Count() >= 4 ? a[3] : "all";
    if (!NamedRegion(p, regionName, region))
        return Step::Fail("unknown region \"" + regionName + "\"");
    const float d = MeanDifference(p, other->second, region);
    if (check == "differs" && d < 0.04f) {
        return Step::Fail(Quoted(a[0]) + " and \"" + a[2] + "\" look alike in " + regionName +
                          " (mean difference " + std::to_string(d) + ")");
    }
    if (check == "same" && d > 0.02f) {
        return Step::Fail(Quoted(a[0]) + " and \"" + a[2] + "\" differ in " + regionName +
                          " (mean difference " + std::to_string(d) + ")");
    }
    return {};
}

// Draws the screen with and without the widget: what changes must be there and lie inside
// the widget's rectangle (give or take its soft shadow).
Step ExpectDrawn(const Args& a, ScenarioRunner&) {
    engine::Object* obj = engine::Game().FindObject(a[0]);
    if (!obj) return Step::Fail("no active object \"" + a[0] + "\"");
    if (!engine::ui::RootCanvas(*obj)) return Step::Fail(Quoted(a[0]) + " is not a widget");
    auto with = CapturePicture();
    if (!with) return Step::Fail("needs a window (a scenario with the line \"# window\")");
    std::vector<engine::Graphic*> turnedOff;
    for (engine::Graphic* g : obj->GetComponentsInChildren<engine::Graphic>()) {
        if (g->Enabled()) {
            g->SetEnabled(false);
            turnedOff.push_back(g);
        }
    }
    auto without = CapturePicture();
    for (engine::Graphic* g : turnedOff)
        g->SetEnabled(true);
    if (turnedOff.empty()) return Step::Fail(Quoted(a[0]) + " draws nothing (no enabled graphic)");
    engine::Rect r = engine::ui::ScreenRect(*obj);
    const float margin = 16;  // shadows and outlines
    r.min -= engine::Vec2(margin);
    r.size += engine::Vec2(2 * margin);
    const DiffCount d = CountDifferences(*with, *without, r);
    if (d.inside < 20) {
        return Step::Fail(Quoted(obj->Path()) + " is not drawn on the screen (" +
                          std::to_string(d.inside) + " pixels in its rectangle)");
    }
    if (d.outside > d.inside / 10 + 50) {
        return Step::Fail(Quoted(obj->Path()) + " is drawn away from its rectangle (" +
                          std::to_string(d.outside) + " pixels outside, " +
                          std::to_string(d.inside) + " inside)");
    }
    return {};
}

}  // namespace

void RegisterWindowCommands() {
    ScenarioRunner::Register("screenshot", "screenshot FILE", 1, 1, Screenshot);
    ScenarioRunner::Register("capture", "capture NAME", 1, 1, Capture);
    ScenarioRunner::Register(
        "expect-picture",
        "expect-picture NAME not-blank | differs OTHER [REGION] | same OTHER [REGION]", 2, 4,
        ExpectPicture);
    ScenarioRunner::Register("expect-drawn", "expect-drawn OBJECT", 1, 1, ExpectDrawn);
}

}  // namespace app::window_detail
