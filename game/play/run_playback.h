#pragma once

#include <cstddef>
#include <memory>

#include "engine/core/component.h"
#include "game/progress/run_record.h"

namespace engine {
class Object;
}

namespace game {

struct VehicleEntry;

// Drives its object along a recorded run: each Advance (one per fixed step, called by whoever
// runs the playback) moves the cursor on by `speed` steps unless paused (the first shows the
// first step) and puts the object at the recorded pose of the step under the cursor, exactly as
// it was recorded. In a window the object is drawn smoothly between the steps.
class RunPlayback : public engine::Component {
  public:
    std::shared_ptr<const RunRecord> run;
    double speed = 1;  // recorded steps per fixed step
    bool paused = false;

    void Advance();
    // Back to the first step, shown at once; the next Advance shows it too.
    void Rewind();
    // The last step is shown.
    bool Finished() const;
    // The step whose pose is shown (the last one once finished).
    std::size_t Step() const;
    // The share of the run played, 0 to 1.
    float Progress() const;
    const RunPose* PoseAt(std::size_t step) const;

    void Update() override;

  private:
    void Show(std::size_t step);
    double cursor_ = 0;
    bool fresh_ = true;
    std::size_t shown_ = 0;
};

// A model of the vehicle in `entry` (null: a plain box of a small car's size) under a new root
// object named `name`, with a playback of `run`. A ghost is drawn see-through and casts no
// shadow. The model has no colliders: nothing touches it.
RunPlayback& CreateRunModel(const char* name, const VehicleEntry* entry,
                            std::shared_ptr<const RunRecord> run, bool ghost);

}  // namespace game
