#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/signal.h"
#include "engine/core/time.h"

namespace engine {

// A loaded scene: its name, build index and root objects.
class Scene {
  public:
    std::string name;
    int buildIndex = -1;
    const std::vector<ObjectPtr>& Roots() const { return roots_; }

  private:
    friend class Engine;
    friend class Object;
    std::vector<ObjectPtr> roots_;
};

// A template: a recipe that builds an object tree and returns its root.
using Template = std::function<Object&()>;

// Where subsystems join the frame; see Engine::Frame for the order.
enum class FramePhase {
    Input,            // step 1
    PhysicsStep,      // step 2, once per fixed step, before the fixed updates
    AfterRoutines,    // step 4, after delayed calls and routines: tweens
    MainThreadQueue,  // step 4, last
    Render,           // step 6
};
inline constexpr std::size_t kFramePhaseCount = 5;

// The engine: the scene list, the loaded scene, the objects that survive scene loads, the frame
// loop and the timers. One engine is current at a time (tests make one each).
class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    // Scene list.
    void RegisterScene(int buildIndex, std::string name, std::function<void()> build);
    void LoadScene(int buildIndex);  // carried out at the end of the frame
    void LoadScene(std::string_view name);
    void LoadSceneNow(int buildIndex);  // start-up: no frame is running yet
    const Scene& ActiveScene() const { return *scene_; }
    bool SceneLoadPending() const { return pendingScene_ >= 0; }
    int SceneCount() const { return static_cast<int>(sceneDefs_.size()); }
    bool HasScene(int buildIndex) const;
    bool HasScene(std::string_view name) const;
    std::function<void(const std::string&)> onSceneLoaded;

    // One frame of unscaled length dt, in the order of docs/architecture.md.
    void Frame(double dt);

    // The application going to the background (true) or coming back (false), as the system
    // reports it (a minimised or hidden window, the scenario commands "pause" and "resume"):
    // every active component hears of it (OnApplicationPause), unless a full-screen layer holds
    // the application in the background, where it stays until the layer goes.
    void SetApplicationPaused(bool paused);
    // A full-screen layer of another party (an ad) over the application sends it to the
    // background while it is up, as a phone's system does; the notices go out when the
    // application actually leaves or comes back.
    void HoldInBackground(bool held);
    // In the background a frame runs no game: no game time passes, and no fixed steps, starts,
    // updates, delayed calls, routines or tweens run; input, the main-thread queue (the ad
    // network, billing), destruction, scene loads and drawing go on.
    bool ApplicationPaused() const { return systemPaused_ || heldInBackground_; }
    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    // Objects.
    void DontDestroyOnLoad(Object& obj);
    void Destroy(Object& obj, float delaySeconds = 0);
    void Destroy(Component& c);
    void DestroyImmediate(Object& obj);
    const std::vector<ObjectPtr>& PersistentRoots() const { return persistent_; }
    // Every root: the loaded scene's, then the survivors'.
    std::vector<Object*> AllRoots() const;
    // By name or path from a root ("Canvas/Pause/Resume"); active objects only unless asked.
    Object* FindObject(std::string_view nameOrPath, bool includeInactive = false) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

    // Templates and named resources.
    void RegisterResource(std::string name, Template recipe);
    bool HasResource(std::string_view name) const;
    // Builds a template; the new tree is created (Awake, OnEnable) once it is complete.
    Object* Instantiate(const Template& recipe, std::optional<Vec3> position = {},
                        std::optional<Quat> rotation = {}, Object* parent = nullptr);
    Object* InstantiateResource(std::string_view name, std::optional<Vec3> position = {},
                                std::optional<Quat> rotation = {}, Object* parent = nullptr);

    // Frame hooks for engine subsystems and stand-in packages, in the order added within a
    // phase; the handle removes one.
    Connection AddHook(FramePhase phase, std::function<void()> fn);

    // One service object per type per engine (physics world, tween runner, ...), created on
    // first use and destroyed with the engine, after the scenes.
    template <class T>
    T& Service();
    template <class T>
    T* FindService() const;

    // For the engine's own pieces.
    void WakeTree(Object& obj);
    bool WakeDeferred() const { return deferWake_ > 0; }
    void OnComponentAttached(Object& obj, Component& c);
    void OnActiveChanged(Object& obj, bool nowActive);
    void OnComponentEnabledChanged(Component& c);
    Scene& MutableScene() { return *scene_; }
    void AddRoot(const ObjectPtr& obj);
    void RemoveRoot(Object& obj);

    // Delayed calls and routines (used through Component).
    void AddInvoke(Component& c, std::string_view method, double delay, double repeat);
    void CancelInvoke(const Component& c, std::string_view method);  // empty: all of c's
    bool IsInvoking(const Component& c, std::string_view method) const;
    RoutineHandle StartRoutine(Component& c, Routine routine);
    void StopRoutine(RoutineHandle h);
    void StopRoutines(const Component& c);

    std::size_t BehaviourCount() const { return behaviours_.size(); }

  private:
    struct SceneDef {
        int buildIndex;
        std::string name;
        std::function<void()> build;
    };
    struct Invocation {
        std::weak_ptr<Component> owner;
        const Component* key;
        std::string method;
        double due;
        double repeat;
        std::int64_t frame;
        bool cancelled = false;
    };
    struct RunningRoutine {
        std::uint64_t id;
        std::weak_ptr<Component> owner;
        const Component* key;
        Routine routine;
        bool stopped = false;
    };
    struct DelayedDestroy {
        std::weak_ptr<Object> obj;
        double due;
    };

    void RunHooks(FramePhase phase);
    void RunStarts();
    void RunUpdates(void (Component::*hook)());
    void RunInvokes();
    void RunRoutines();
    void ProcessDestroys();
    void CarryOutSceneLoad();
    // The frame's end, in the background too: destruction, a scene load, then the render hooks.
    void EndFrame();
    void SendPauseNotices(bool paused);
    void DestroyTree(Object& obj);
    void Unregister(Component& c);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void ForEachObject(const std::function<void(Object&)>& fn, bool includeInactive) const;

    std::vector<SceneDef> sceneDefs_;
    std::unique_ptr<Scene> scene_;
    std::vector<ObjectPtr> persistent_;
    int pendingScene_ = -1;
    int deferWake_ = 0;

    std::vector<Component*> behaviours_;
    bool behavioursHoles_ = false;
    std::vector<std::weak_ptr<Component>> pendingStart_;

    std::vector<Invocation> invokes_;
    std::vector<std::unique_ptr<RunningRoutine>> routines_;
    std::vector<std::shared_ptr<void>> graveyard_;  // freed at the end of the frame
    std::uint64_t nextRoutineId_ = 1;
    std::vector<std::weak_ptr<Object>> toDestroy_;
    std::vector<std::weak_ptr<Component>> componentsToDestroy_;
    std::vector<DelayedDestroy> delayedDestroys_;

    std::array<Signal<>, kFramePhaseCount> hooks_;

    std::map<std::string, Template, std::less<>> resources_;
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> services_;

    bool systemPaused_ = false;
    bool heldInBackground_ = false;
    bool quitRequested_ = false;
    Engine* previous_ = nullptr;
};

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    ForEachObject(
        [&](Object& o) {
            if (!found) found = o.GetComponent<T>();
        },
        includeInactive);
    return found;
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    ForEachObject(
        [&](Object& o) {
            for (const auto& c : o.Components()) {
                if (c->IsDestroyed()) continue;
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
            }
        },
        includeInactive);
    return out;
}

template <class T>
T& Engine::Service() {
    if (auto* s = FindService<T>()) return *s;
    auto s = std::make_shared<T>();
    T& ref = *s;
    services_.emplace_back(std::type_index(typeid(T)), std::move(s));
    return ref;
}

template <class T>
T* Engine::FindService() const {
    for (const auto& [type, ptr] : services_) {
        if (type == std::type_index(typeid(T))) return static_cast<T*>(ptr.get());
    }
    return nullptr;
}

// Short forms for game code, on the current engine.
inline Engine& Game() {
    return Engine::Current();
}
inline void Destroy(Object& obj, float delay = 0) {
    Engine::Current().Destroy(obj, delay);
}

}  // namespace engine
