// The HUD's small map: top right, between the timer and the camera button, where no control of
// either driving panel, the ride's sliders or the first level's reminder comes at any window
// shape (the canvas is always at least the reference's 1920 units wide).
#include "content/art/level_pictures.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "game/kit/widget_kit.h"
#include "game/play/course_map.h"
#include "game/scenes/ingame_builders.h"

namespace game {
namespace {

using engine::Object;
using engine::Vec2;

constexpr Vec2 kMapPos{-640, -130};  // the middle, from the top right
constexpr float kMapSize = 220;

engine::Image& Mark(Object& picture, const char* name, const char* sprite, float size) {
    engine::Image& m =
        kit::Picture(picture, name, {0, 0}, {size, size}, sprite, engine::Color::white);
    m.raycastTarget = false;
    return m;
}

}  // namespace

void BuildCourseMap(Object& hud, Object& timer) {
    Object& holder = kit::Widget(hud, "CourseMap", kMapPos, {kMapSize, kMapSize}, {1, 1});
    auto& map = holder.AddComponent<CourseMap>();
    map.shownWith = &timer;
    // No backing: the picture brings its own rim, and every pixel of the HUD costs a software
    // rasteriser.
    Object& panel = kit::Widget(holder, "MapPanel", {0, 0}, {kMapSize, kMapSize});
    map.panel = &panel;
    engine::Image& picture = kit::Picture(panel, "MapPicture", {0, 0}, {kMapSize, kMapSize},
                                          kCourseMapPicture, engine::Color::white);
    picture.raycastTarget = false;  // the view under it stays free for the orbit drag
    Object& p = picture.GetObject();
    map.picture = &p;
    map.bayMark = &Mark(p, "MapBay", "map_bay", 40).GetObject();
    map.wayMark = &Mark(p, "MapWay", "map_way", 30).GetObject();
    map.vehicleMark = &Mark(p, "MapVehicle", "map_vehicle", 36).GetObject();
    panel.SetActive(false);  // until the level shows its controls
}

}  // namespace game
