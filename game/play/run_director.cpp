// Recording the run, the ghost, the completed run and records, and the replay with its camera.
#include "game/play/run_director.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "content/level_data.h"
#include "content/vehicle_catalogue.h"
#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/play/game_manager.h"
#include "game/play/run_playback.h"
#include "game/progress/game_data.h"
#include "sdk/drive/camera_rig.h"

namespace game {
namespace {

// Recorded steps played per fixed step, in the order the speed button walks them. StartReplay
// begins at index 0, so the normal speed has to stay first.
constexpr double kSpeeds[] = {1, 2, 4, 0.5};
// How long the last pose stays on screen before Update ends the replay by itself.
constexpr float kEndHoldSeconds = 1.5f;

std::string SpeedLabel(double speed) {
    char buf[16];
    std::snprintf(buf, sizeof buf, speed < 1 ? "%.1fx" : "%.0fx", speed);
    return buf;
}

// Three lines for the completed page, or an empty string while the level has no record. The time
// is stored in milliseconds and formatted from seconds.
std::string RecordLine(const LevelRecord& r) {
    if (!r.set) return "";
    return "TIME " + GameManager::FormatTime(static_cast<float>(r.timeMs) / 1000.f) + "\nSTARS " +
           std::to_string(r.stars) + "\nSCORE " + std::to_string(r.score);
}

// The horizontal direction of v, at unit length. A vector with almost no horizontal part gives +Z
// instead, which avoids a division by zero.
engine::Vec3 Flat(engine::Vec3 v) {
    v.y = 0;
    const float len = glm::length(v);
    return len > 1e-4f ? v / len : engine::Vec3(0, 0, 1);
}

// The mark of the level file as it is loaded now (0 when the level has no file).
std::uint64_t LevelMark(int level) {
    const LevelData* data = LevelLibrary::Get().Level(level);
    return data ? data->contentMark : 0;
}

// An exponential approach that does not depend on the frame rate.
float Follow(float sharpness, float dt) {
    // The share of the remaining distance to cover in this frame: sharpness 5 and dt 0.02 give 1 -
    // exp(-0.1), about 0.095. Two frames of dt leave the same rest as one of twice dt. A negative
    // dt counts as 0, so the value cannot push away from the target.
    return 1 - std::exp(-sharpness * std::max(dt, 0.f));
}

}  // namespace

engine::Ref<RunDirector> RunDirector::instance;

void RunDirector::Awake() {
    instance = this;
    // Room for the longest run is taken up front, so that recording never reallocates during the
    // drive.
    recorded_.reserve(kMaxRunSteps);
}

void RunDirector::Start() {
    LoadGhost();
}

void RunDirector::OnDestroy() {
    // Cleared only if it still points here; a director that has since taken the place in Awake
    // keeps it.
    if (instance.Get() == this) instance = nullptr;
}

RunPlayback* RunDirector::Ghost() const {
    return ghost_.Alive() ? ghost_->GetComponent<RunPlayback>() : nullptr;
}

RunPlayback* RunDirector::ReplayModel() const {
    return replay_.Alive() ? replay_->GetComponent<RunPlayback>() : nullptr;
}

void RunDirector::LoadGhost() {
    const GameManager* gm = GameManager::instance.Get();
    if (!gm || !RunStore::GhostOn()) return;
    // The best run is asked for with the mark of the level file as loaded now, beside the mode and
    // level. Without a run, or with one that has no poses, the level simply has no ghost.
    std::optional<RunRecord> best =
        RunStore::Best(GameData::currentMode(), gm->PlayedLevel(), LevelMark(gm->PlayedLevel()));
    if (!best || best->poses.empty()) return;
    // Looked up before the record is moved into shared ownership on the next line, as it reads
    // fields of *best.
    const VehicleEntry* entry = VehicleCatalogue::Get().Find(best->carMode, best->vehicle);
    auto run = std::make_shared<const RunRecord>(std::move(*best));
    ghost_ = &CreateRunModel("Ghost", entry, std::move(run), true).GetObject();
}

void RunDirector::FixedUpdate() {
    const GameManager* gm = GameManager::instance.Get();
    // A replay takes over the fixed step: only its model advances, and nothing is added to the
    // recording or the driven time.
    if (replaying_) {
        if (RunPlayback* model = ReplayModel()) model->Advance();
        return;
    }
    // One test gates the recording, the step count and the ghost alike, so a stopped timer or an
    // open page holds all three and the ghost stays in step with the player.
    if (!gm || gm->stopTimer || gm->isPageThere || !gm->player.Alive()) return;
    // Counted before the size check, so the driven time stays right after the recording is full.
    ++drivenSteps_;
    if (recorded_.size() < kMaxRunSteps) {
        const engine::Object& car = *gm->player;
        recorded_.push_back({car.Position(), car.Rotation()});
    } else if (!overflow_) {
        overflow_ = true;
        engine::Log::Info("runs: the run is longer than a record holds; it will not be kept");
    }
    if (RunPlayback* ghost = Ghost()) ghost->Advance();
}

void RunDirector::OnLevelCompleted(const GameManager& gm) {
    auto run = std::make_shared<RunRecord>();
    run->level = gm.PlayedLevel();
    run->mode = GameData::currentMode();
    // Car mode 1 is kept; every other value is stored as 2.
    run->carMode = GameData::GetCarMode() == 1 ? 1 : 2;
    run->vehicle = gm.shownVehicle;
    run->score = gm.animatedScore;
    // The time driven, as recorded: the countdown restarts after a time-up continue, the
    // recording does not.
    const double seconds = static_cast<double>(drivenSteps_) * engine::Time::FixedDeltaTime();
    // 1500 steps of 0.02 s give 30 s, stored as 30000. The cap of 2e9 ms keeps the rounded value
    // within a 32-bit int.
    run->timeMs = static_cast<int>(std::llround(std::min(seconds * 1000.0, 2e9)));
    run->stars = GameData::starCollected();
    run->step = engine::Time::FixedDeltaTime();
    run->levelMark = LevelMark(run->level);
    // An overflowed run is passed on without poses rather than with a course cut short. Its score,
    // time and stars still count for the records below.
    run->poses = overflow_ ? std::vector<RunPose>{} : recorded_;

    // Read before UpdateRecord changes it; the badge below needs to know whether there was a
    // record to beat.
    const LevelRecord before = RunStore::Record(run->mode, run->level);
    news_ = RunStore::UpdateRecord(run->mode, run->level, run->score, run->timeMs, run->stars);
    completedIsBest_ = RunStore::Save(*run);
    // The run is moved away here, so Save above has to come first. A run without poses leaves
    // completed_ as it was.
    if (!run->poses.empty()) completed_ = std::move(run);

    if (engine::Text* t = recordText.Get()) {
        t->text = RecordLine(RunStore::Record(GameData::currentMode(), gm.PlayedLevel()));
    }
    // A first completion sets records but beats none, so the badge stays hidden.
    if (engine::Object* badge = newRecord.Get()) badge->SetActive(before.set && news_.Any());
    if (engine::Object* button = replayButton.Get()) button->SetActive(completed_ != nullptr);
}

// ---- the replay ----

void RunDirector::StartReplay() {
    GameManager* gm = GameManager::instance.Get();
    // A second start during a replay would overwrite the saved page, fade and ring states with
    // "hidden", and StopReplay could not bring them back.
    if (replaying_ || !completed_ || !gm) return;
    const VehicleEntry* entry =
        VehicleCatalogue::Get().Find(completed_->carMode, completed_->vehicle);
    RunPlayback& model = CreateRunModel("ReplayVehicle", entry, completed_, false);
    replay_ = &model.GetObject();
    replaying_ = true;
    speedIndex_ = 0;
    model.speed = kSpeeds[0];
    endHold_ = 0;

    // Remembers whether the object itself was active before hiding it, so that StopReplay shows
    // again only what was up.
    const auto hide = [](const engine::Ref<engine::Object>& o, bool& was) {
        was = o.Alive() && o->ActiveSelf();
        if (was) o->SetActive(false);
    };
    hide(gm->LevelCompletedPanel, pageWasUp_);
    hide(gm->blackFadeCom, fadeWasUp_);
    // The parking check's ring stays up after the completion; the replay shows the course.
    engine::Ref<engine::Object> ring;
    if (engine::Image* image = gm->parkingImage.Get()) ring = &image->GetObject();
    hide(ring, ringWasUp_);
    if (engine::Object* ghost = ghost_.Get()) ghost->SetActive(false);
    HidePlayer(true);
    // The driving rig is switched off while PlaceCamera moves the same camera, and kept in
    // pausedRig_ for StopReplay.
    if (auto* rig = engine::Game().FindObjectOfType<sdk::drive::CameraRig>()) {
        rig->SetEnabled(false);
        pausedRig_ = rig;
    }
    // PlaceCamera writes its own field of view every frame, so the old one is saved before the
    // first shot.
    if (engine::Camera* cam = engine::Camera::Main()) savedFov_ = cam->fieldOfView;
    PlanShots();
    // Forces a cut on the first frame; otherwise the camera would glide in from an old position.
    camPlaced_ = false;
    if (engine::Object* bar = replayBar.Get()) bar->SetActive(true);
    ShowBar();
}

void RunDirector::StopReplay() {
    if (!replaying_) return;
    replaying_ = false;
    if (engine::Object* model = replay_.Get()) engine::Game().Destroy(*model);
    replay_ = nullptr;
    HidePlayer(false);
    if (engine::Object* ghost = ghost_.Get()) ghost->SetActive(true);
    if (engine::Camera* cam = engine::Camera::Main()) cam->fieldOfView = savedFov_;
    // The reference is to a plain Component, but only StartReplay fills it, and with a CameraRig,
    // so the cast holds.
    if (auto* rig = static_cast<sdk::drive::CameraRig*>(pausedRig_.Get())) {
        rig->SetEnabled(true);
        rig->Snap();
    }
    pausedRig_ = nullptr;
    if (engine::Object* bar = replayBar.Get()) bar->SetActive(false);
    if (GameManager* gm = GameManager::instance.Get()) {
        if (pageWasUp_ && gm->LevelCompletedPanel.Alive()) gm->LevelCompletedPanel->SetActive(true);
        if (fadeWasUp_ && gm->blackFadeCom.Alive()) gm->blackFadeCom->SetActive(true);
        if (engine::Image* image = gm->parkingImage.Get(); image && ringWasUp_)
            image->GetObject().SetActive(true);
    }
}

// True tells the caller that the back key has been used up by leaving the replay.
bool RunDirector::StopReplayOnBack() {
    RunDirector* d = instance.Get();
    if (!d || !d->replaying_) return false;
    d->StopReplay();
    return true;
}

void RunDirector::ToggleReplayPause() {
    RunPlayback* model = ReplayModel();
    if (!replaying_ || !model) return;
    if (model->Finished()) {
        model->Rewind();  // at the end, play means from the start again
        model->paused = false;
        endHold_ = 0;
        // A run too short for stands has no change of shot on the way back to the start, so this
        // flag is what makes the camera jump there instead of gliding.
        camPlaced_ = false;
    } else {
        model->paused = !model->paused;
    }
    ShowBar();
}

void RunDirector::CycleReplaySpeed() {
    RunPlayback* model = ReplayModel();
    if (!replaying_ || !model) return;
    // Wraps after the last entry: from index 3 of four, (3 + 1) % 4 is 0.
    speedIndex_ = (speedIndex_ + 1) % static_cast<int>(std::size(kSpeeds));
    model->speed = kSpeeds[speedIndex_];
    ShowBar();
}

// Also works without a model: the button then reads PAUSE and the bar is empty.
void RunDirector::ShowBar() {
    const RunPlayback* model = ReplayModel();
    if (engine::Text* t = pauseText.Get()) t->text = model && model->paused ? "PLAY" : "PAUSE";
    if (engine::Text* t = speedText.Get()) t->text = SpeedLabel(kSpeeds[speedIndex_]);
    if (engine::Image* fill = progressFill.Get())
        fill->SetFillAmount(model ? model->Progress() : 0);
}

// Switches off the renderers and leaves the vehicle object active. Only parts that were enabled
// are noted in hiddenParts_, so parts already invisible before the replay stay so afterwards.
void RunDirector::HidePlayer(bool hide) {
    if (!hide) {
        for (const auto& part : hiddenParts_) {
            if (engine::MeshRenderer* m = part.Get()) m->SetEnabled(true);
        }
        hiddenParts_.clear();
        return;
    }
    const GameManager* gm = GameManager::instance.Get();
    if (!gm || !gm->player.Alive()) return;
    for (engine::MeshRenderer* m : gm->player->GetComponentsInChildren<engine::MeshRenderer>()) {
        if (!m->Enabled()) continue;
        m->SetEnabled(false);
        hiddenParts_.emplace_back(m);
    }
}

void RunDirector::Update() {
    if (!replaying_) return;
    RunPlayback* model = ReplayModel();
    // If the model is gone, the replay is ended properly, so that the page, camera and player come
    // back.
    if (!model) {
        StopReplay();
        return;
    }
    ShowBar();
    // Pausing at the last pose stops the hold time, and the replay then stays up until the player
    // acts.
    if (model->Finished() && !model->paused) {
        endHold_ += engine::Time::DeltaTime();
        if (endHold_ >= kEndHoldSeconds) StopReplay();
    }
}

// ---- the replay's camera ----

// Behind the vehicle for the first two fifths of the run; then stands beside the course, each
// ahead of the vehicle so that it drives towards the camera and past it, the last one over the
// end of the run.
void RunDirector::PlanShots() {
    stands_.clear();
    shot_ = Shot::Chase;
    const std::vector<RunPose>& poses = completed_->poses;
    const std::size_t n = poses.size();
    // With 1000 poses the chase lasts until step 400, which becomes the first stand's fromStep.
    chaseUntil_ = n * 2 / 5;
    // Too short to cut between cameras: no stands are made and the chase lasts for the whole run.
    if (n < 50) {
        chaseUntil_ = n;
        return;
    }
    const float shares[] = {0.6f, 0.8f, 1.0f};
    std::size_t from = chaseUntil_;
    float side = 1;
    for (const float share : shares) {
        // For 1000 poses the stands are placed by steps 599, 799 and 999, and take over at 400,
        // 599 and 799: each begins where the vehicle passes the one before. The min keeps the
        // index inside the run whatever the float rounding does.
        const std::size_t at = std::min(n - 1, static_cast<std::size_t>(share * (n - 1)));
        const std::size_t back = at >= 25 ? at - 25 : 0;
        engine::Vec3 heading = Flat(poses[at].position - poses[back].position);
        // Over these 25 steps the vehicle hardly moved, so the difference gives no dependable
        // direction; the way it faces is used instead.
        if (glm::length(poses[at].position - poses[back].position) < 0.5f)
            heading = Flat(poses[at].rotation * engine::Vec3(0, 0, 1));
        // Up cross heading points to the right here: heading +Z gives +X.
        const engine::Vec3 right = Flat(glm::cross(engine::Vec3(0, 1, 0), heading));
        Stand s;
        s.fromStep = from;
        // 8 m to the side, 5 m further along the heading and 4.5 m up. The side flips after each
        // stand.
        s.position =
            poses[at].position + right * (8.f * side) + heading * 5.f + engine::Vec3(0, 4.5f, 0);
        stands_.push_back(s);
        from = at;
        side = -side;
    }
}

void RunDirector::LateUpdate() {
    if (replaying_) PlaceCamera(engine::Time::DeltaTime());
}

void RunDirector::PlaceCamera(float dt) {
    const RunPlayback* model = ReplayModel();
    engine::Camera* cam = engine::Camera::Main();
    if (!model || !cam) return;
    engine::Object& camObj = cam->GetObject();
    const engine::Object& car = model->GetObject();
    const engine::Vec3 carPos = car.Position();
    const engine::Vec3 forward = Flat(car.Rotation() * engine::Vec3(0, 0, 1));
    const std::size_t step = model->Step();

    const Stand* stand = nullptr;
    // The last stand already reached wins, which relies on stands_ being in rising order of
    // fromStep. With 400, 599 and 799, step 650 picks the second.
    for (const Stand& s : stands_) {
        if (step >= s.fromStep) stand = &s;
    }
    const Shot shot = stand ? Shot::Stand : Shot::Chase;
    // Cut on a change of shot, on the first frame, or when the chosen stand is not where the
    // camera is. The last test catches the change from one stand to the next, where the kind of
    // shot stays the same.
    const bool cut =
        shot != shot_ || !camPlaced_ || (stand && glm::length(camPos_ - stand->position) > 0.01f);
    shot_ = shot;

    engine::Vec3 wantPos, wantAim;
    float fov = 58;
    if (shot == Shot::Chase) {
        wantPos = carPos - forward * 7.5f + engine::Vec3(0, 3.2f, 0);
        wantAim = carPos + forward * 2.f + engine::Vec3(0, 1, 0);
    } else {
        wantPos = stand->position;
        wantAim = carPos + engine::Vec3(0, 0.8f, 0);
        fov = 46;
    }
    if (cut) {
        camPos_ = wantPos;
        camAim_ = wantAim;
        camPlaced_ = true;
    } else {
        // On a stand the position already equals its target after the cut, so in practice only the
        // aim moves, easing after the vehicle.
        const float k = Follow(shot == Shot::Chase ? 5.f : 1000.f, dt);
        camPos_ = glm::mix(camPos_, wantPos, k);
        camAim_ = glm::mix(camAim_, wantAim, Follow(8.f, dt));
    }
    cam->fieldOfView = fov;
    camObj.SetPosition(camPos_);
    const engine::Vec3 look = camAim_ - camPos_;
    // With the aim on the camera itself there is no direction to normalize, so the old rotation is
    // kept.
    if (glm::length(look) > 1e-3f) {
        camObj.SetRotation(glm::quatLookAtLH(glm::normalize(look), engine::Vec3(0, 1, 0)));
    }
}

}  // namespace game
