#pragma once

#include <vector>

#include "content/art/course_plan.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class Object;
}

namespace game {

// The small map in a corner of the HUD: the plan of the level on screen (the picture
// "course_map", painted for it when the level starts) and over it the marks moved every frame:
// the vehicle turned to its heading, the bay, and beside the vehicle the way to drive (towards a
// point a little further along the level's route). It shows while its setting is on
// (GameSettings::Map) and the other in-level controls show.
class CourseMap : public engine::Component {
  public:
    // Laid out by the scene: the panel is shown and hidden; the marks are widgets anchored at the
    // middle of the picture, each pointing up at no rotation.
    engine::Ref<engine::Object> panel;
    engine::Ref<engine::Object> picture;
    engine::Ref<engine::Object> vehicleMark, bayMark, wayMark;
    engine::Ref<engine::Object> shownWith;
    float wayGap = 34;  // canvas units from the vehicle's mark to the way mark

    // Metres along the route from the point nearest the vehicle to the point the way mark
    // points at, and how near the bay the way mark gives way to the bay's own mark.
    static constexpr float kWayAhead = 30;
    static constexpr float kNearBay = 8;

    // What the map shows now (tests and the state dump): the level it was painted for (0 for
    // none yet), whether it shows, and where its marks stand as shares of the picture ((0, 0)
    // its bottom left), the vehicle's heading in degrees anticlockwise from up.
    int level = 0;
    bool shown = false;
    engine::Vec2 vehicleAt{0}, bayAt{0};
    float vehicleHeading = 0;
    bool wayShown = false;
    const PlanFrame& Frame() const { return frame_; }

    // The point `ahead` metres along the route (a polyline) beyond the point of it nearest to
    // `from`; the route's last point when less is left. `from` itself for an empty route.
    static engine::Vec3 AheadOnRoute(const std::vector<engine::Vec3>& route, engine::Vec3 from,
                                     float ahead);

    void LateUpdate() override;

  private:
    bool SetUp();
    void Place(engine::Object& mark, engine::Vec2 share, float degrees);

    PlanFrame frame_;
    std::vector<engine::Vec3> route_;
};

}  // namespace game
