#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/progress/run_record.h"
#include "game/progress/run_store.h"

namespace engine {
class Object;
class Text;
class Image;
class MeshRenderer;
class Component;
}  // namespace engine

namespace game {

class GameManager;
class RunPlayback;

// Records the player's run, drives the best run of the level alongside as a ghost, keeps the
// completed run and the level's records, and plays the run back after a completion.
//
// The run is the vehicle's pose after every fixed step from the countdown's start to the
// completion, left out while a page is up (the time-up and crash offers). It is stored when the
// level completes, in one write; until then it lives only in memory. The ghost steps with the
// same fixed steps from the same moment, so it starts beside the vehicle.
//
// The replay hides the level-complete page and the player's vehicle, drives a model of the
// vehicle along the run with a camera of its own (behind the vehicle first, then a few fixed
// stands along the course), and puts everything back when it ends or is left.
class RunDirector : public engine::Component {
  public:
    static engine::Ref<RunDirector> instance;

    // The level-complete page's additions, set where the page is laid out.
    engine::Ref<engine::Object> replayButton;  // shown once there is a run to replay
    engine::Ref<engine::Text> recordText;      // the level's records after this completion
    engine::Ref<engine::Object> newRecord;     // shown when a record was beaten
    // The replay's bar: pause, speed, leave, and how far the run has played.
    engine::Ref<engine::Object> replayBar;
    engine::Ref<engine::Text> pauseText;
    engine::Ref<engine::Text> speedText;
    engine::Ref<engine::Image> progressFill;

    // Camera shots of the replay.
    enum class Shot { Chase, Stand };
    struct Stand {
        std::size_t fromStep = 0;  // the stand takes over at this step
        engine::Vec3 position{0};
    };

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;

    // Called by the level controller right after it scored a completion.
    void OnLevelCompleted(const GameManager& gm);

    void StartReplay();
    void StopReplay();
    void ToggleReplayPause();
    // 1x, 2x, 4x, 0.5x, then 1x again.
    void CycleReplaySpeed();
    // Leaves a running replay; false when none runs (the back key then does what it did).
    static bool StopReplayOnBack();

    bool Replaying() const { return replaying_; }
    const std::vector<RunPose>& Recorded() const { return recorded_; }
    const std::shared_ptr<const RunRecord>& CompletedRun() const { return completed_; }
    RunPlayback* Ghost() const;
    RunPlayback* ReplayModel() const;
    const RecordNews& News() const { return news_; }
    bool CompletedRunIsBest() const { return completedIsBest_; }
    Shot CurrentShot() const { return shot_; }
    const std::vector<Stand>& Stands() const { return stands_; }

    ENGINE_CALLABLE(RunDirector, StartReplay, StopReplay, ToggleReplayPause, CycleReplaySpeed)

  private:
    void LoadGhost();
    void PlanShots();
    void PlaceCamera(float dt);
    void ShowBar();
    void HidePlayer(bool hide);

    std::vector<RunPose> recorded_;
    bool overflow_ = false;
    long long drivenSteps_ = 0;  // steps driven, also past what a record holds
    std::shared_ptr<const RunRecord> completed_;
    RecordNews news_;
    bool completedIsBest_ = false;
    engine::Ref<engine::Object> ghost_;
    engine::Ref<engine::Object> replay_;
    bool replaying_ = false;
    float endHold_ = 0;  // seconds shown at the last pose before the replay ends by itself
    int speedIndex_ = 0;
    std::vector<Stand> stands_;
    std::size_t chaseUntil_ = 0;
    Shot shot_ = Shot::Chase;
    engine::Vec3 camPos_{0};
    engine::Vec3 camAim_{0};
    bool camPlaced_ = false;
    float savedFov_ = 60;
    std::vector<engine::Ref<engine::MeshRenderer>> hiddenParts_;
    engine::Ref<engine::Component> pausedRig_;
    bool pageWasUp_ = false;
    bool fadeWasUp_ = false;
    bool ringWasUp_ = false;
};

}  // namespace game
