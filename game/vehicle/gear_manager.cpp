/*
 * A small state machine on currentPoint: a press either moves the lever one stop or starts a
 * chain, where each finished move calls the next method by name. The gear number and currentPoint
 * change as the legs go by, not all at the press. Reaching P, directly or through a chain, asks
 * the level controller for the parking check.
 */
#include "game/vehicle/gear_manager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "game/level/click_sound.h"
#include "game/level/level_controller.h"
#include "game/level/level_sounds.h"
#include "game/progress/game_data.h"

namespace game {

int GearManager::gearisIn = 1;

void GearManager::Start() {
    const int level = GameData::GetLevel();
    engine::Log::Info(std::to_string(level));
    GameM = engine::Game().FindObjectOfType<LevelController>();
    gearisIn = 1;
    // Level 1 starts in park: from the initial "D" this moves the lever to P and turns the 1 just
    // set into 0.
    if (level == 1) OnParkPadal();
}

void GearManager::MoveTo(const engine::Ref<engine::Object>& marker, const char* onComplete) {
    engine::Object* lever = gearObj.Get();
    engine::Object* to = marker.Get();
    if (!lever || !to) {
        // Without a lever to move, the next step still follows after the move's time.
        if (onComplete) Invoke(onComplete, 0.15f);
        return;
    }
    engine::TweenOptions o;
    o.time = 0.15f;
    o.easing = "bounce";
    // The name must be one of the methods in ENGINE_CALLABLE; it is called on this object when the
    // slide ends.
    if (onComplete) {
        o.onComplete = onComplete;
        o.onCompleteTarget = &GetObject();
    }
    const engine::Vec3 p = to->LocalPosition();
    engine::MoveLocalXY(*lever, {p.x, p.y}, o);
}

void GearManager::RequestParking() {
    if (!GameM.Alive()) GameM = engine::Game().FindObjectOfType<LevelController>();
    if (LevelController* gm = GameM.Get()) gm->OnParkGear();
}

void GearManager::OnClick() {
    engine::Object* click = CreateClickSound();
    if (!click) return;
    if (engine::Object* cam = MainCamera()) click->SetPosition(cam->Position());
    // The click outlives a scene change that comes while it is sounding.
    engine::Game().DontDestroyOnLoad(*click);
}

void GearManager::OnParkPadal() {
    OnClick();
    if (currentPoint == "D") {
        MoveTo(pointP);
        currentPoint = "P";
        gearisIn = 0;
        RequestParking();
    } else if (currentPoint == "R") {
        // From R the lever takes three moves of 0.15 s: to pointBtw, to D, then this method runs
        // again with "D" and goes on to P. currentPoint stays "R" during the first.
        MoveTo(pointBtw, "FromBtnToDForP");
    }
}

void GearManager::OnReverse() {
    OnClick();
    if (currentPoint == "D") {
        MoveTo(pointBtw, "FromBtnToR");
    } else if (currentPoint == "P") {
        // From P the lever first goes to D, then this method runs again and takes the D branch.
        // gearisIn stays 0 until FromBtnToR sets -1.
        MoveTo(pointD, "OnReverse");
        currentPoint = "D";
    }
}

void GearManager::OnDrive() {
    OnClick();
    if (currentPoint == "P") {
        MoveTo(pointD);
        currentPoint = "D";
        gearisIn = 1;
    } else if (currentPoint == "R") {
        MoveTo(pointBtw, "FromBtnToD");
    }
}

void GearManager::FromBtnToR() {
    MoveTo(pointR);
    currentPoint = "R";
    gearisIn = -1;
}

void GearManager::FromBtnToD() {
    MoveTo(pointD);
    currentPoint = "D";
    gearisIn = 1;
}

void GearManager::FromBtnToDForP() {
    MoveTo(pointD, "OnParkPadal");
    currentPoint = "D";
    gearisIn = 1;
    RequestParking();
}

}  // namespace game
