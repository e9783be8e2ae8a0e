// The "InGame" scene, laid out in code: the level controller, the camera rig, every level of the
// content folder (inactive until chosen), the vehicle templates of both sets, the level's
// sounds and the canvas with the in-level controls and the pages.
#include <string>

#include "content/level_data.h"
#include "content/vehicle_catalogue.h"
#include "engine/audio/audio_clip_library.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/particle_system.h"
#include "game/level/click_sound.h"
#include "game/level/destroy_in_sec.h"
#include "game/level/level_sounds.h"
#include "game/play/game_manager.h"
#include "game/play/run_director.h"
#include "game/scenes/ingame_builders.h"
#include "game/scenes/ingame_props.h"
#include "game/scenes/scenes.h"
#include "game/vehicle/input_controller_mobile.h"
#include "game/vehicle/rotation_controller.h"
#include "game/vehicle/settings_effects.h"
#include "game/vehicle/vehicle_factory.h"
#include "sdk/drive/camera_rig.h"

namespace game {
namespace {

using engine::Object;

engine::AudioSource& Sound(Object& parent, const char* name, const char* clip) {
    Object& o = Object::Create(name, &parent);
    auto& src = o.AddComponent<engine::AudioSource>();
    src.clip = engine::AudioClipLibrary::Get().Find(clip);
    src.playOnAwake = false;
    return src;
}

void BuildLevels(GameManager& gm) {
    const LevelLibrary& lib = LevelLibrary::Get();
    for (const std::string& e : lib.Errors())
        engine::Log::Error(e);
    Object& holder = Object::Create("Levels");
    gm.Levels.assign(static_cast<std::size_t>(lib.Count()) + 1, nullptr);
    gm.carPos.assign(gm.Levels.size(), nullptr);
    for (const LevelData& level : lib.All()) {
        BuiltLevel built = BuildLevel(level, &holder);
        built.root->SetActive(false);
        gm.Levels[static_cast<std::size_t>(level.number)] = built.root;
        gm.carPos[static_cast<std::size_t>(level.number)] = built.start;
    }
}

void BuildVehicleTemplates(GameManager& gm) {
    const VehicleCatalogue& cat = VehicleCatalogue::Get();
    // Index 0 is never chosen (a stored 0 reads as vehicle 1).
    gm.rally.assign(1, engine::Template());
    gm.retro.assign(1, engine::Template());
    for (const VehicleEntry& v : cat.Rally())
        gm.rally.push_back(MakeVehicleTemplate(v));
    for (const VehicleEntry& v : cat.Retro())
        gm.retro.push_back(MakeVehicleTemplate(v));
}

// The orbit view's pivot: a drag anywhere on the screen turns it (all the way round, and from a
// little above the ground to well over the vehicle); the camera rig follows it in that view.
Object& BuildOrbitPivot() {
    Object& pivot = Object::Create("OrbitPivot");
    auto& turn = pivot.AddComponent<RotationController>();
    turn.clamXMin = turn.minimumX = -360;
    turn.clamXMax = turn.maximumX = 360;
    turn.clamYMin = turn.minimumY = -45;
    turn.clamYMax = turn.maximumY = 14;
    turn.sensitivityX = turn.sensitivityY = 3;
    pivot.AddComponent<InputControllerMobile>();
    pivot.SetActive(false);  // the rig shows it in the orbit view
    return pivot;
}

}  // namespace

engine::Template CelebrationEffect() {
    return []() -> Object& {
        Object& fx = Object::Create("FireEffect");
        auto& burst = fx.AddComponent<engine::ParticleSystem>();
        burst.look = engine::ParticleSystem::Look::Confetti;
        burst.burst = 160;
        burst.duration = 0.3f;
        burst.speed = 9;
        burst.spreadAngle = 35;
        burst.lifetime = 1.6f;
        burst.gravityScale = 0.6f;
        burst.startSize = 0.22f;
        burst.endSize = 0.12f;
        burst.palette = {{1, 0.3f, 0.3f, 1},
                         {1, 0.85f, 0.1f, 1},
                         {0.3f, 0.8f, 1, 1},
                         {0.4f, 1, 0.4f, 1},
                         {1, 0.5f, 1, 1}};
        fx.AddComponent<DestroyInSec>();
        return fx;
    };
}

void BuildInGameScene() {
    RegisterLevelSounds();
    SettingsEffects::ApplyAll();
    RegisterClickSound();

    Object& gmObj = Object::Create("GameManager");
    GameManager& gm = gmObj.AddComponent<GameManager>();
    RunDirector& runs = gmObj.AddComponent<RunDirector>();
    gm.startCarSound = &Sound(gmObj, "StartCarSound", kEngineStartClip).GetObject();
    gm.crashSound = &Sound(gmObj, "CrashSound", kCrashClip);

    Object& camera = Object::Create("Main Camera");
    camera.tag = "MainCamera";
    auto& rig = camera.AddComponent<sdk::drive::CameraRig>();
    rig.orbitPivot = &BuildOrbitPivot();

    BuildLevels(gm);
    BuildVehicleTemplates(gm);
    gm.fireEffectPref = CelebrationEffect();

    Object& canvas = BuildInGameCanvas(gm);
    BuildRideHuds(gm, canvas);
    BuildRunParts(canvas, gm, runs);
    canvas.SetActive(false);  // the level controller shows it when the scene starts
    gm.canvasPages = &canvas;
    BuildLuckyStage(gm, camera, canvas);
}

}  // namespace game
