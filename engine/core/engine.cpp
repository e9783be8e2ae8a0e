// The engine: the scene list and scene loads, the frame (the one function that runs every phase
// in order), object creation, activation and destruction, templates, the application's pause,
// delayed calls and routines.
// Sections (each starts with a "// ---- NAME" line):
//   scenes                      register, load by index or name, carry out a load, survivors
//   the frame                   Frame, hooks, starts and updates
//   creation, activation, destruction
//   templates                   named resources
//   pause                       the application in the background
//   delayed calls and routines  invokes by name, resumable routines
#include "engine/core/engine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {
namespace {
// The engine that Engine::Current() hands out. The constructor saves the old value in previous_
// and the destructor puts it back, so engines nest like a stack and must be destroyed in the
// reverse order of their creation.
Engine* current = nullptr;
// Upper limit on the real time one frame may turn into game time, applied before timeScale. A
// stall of 2 s at timeScale 1 moves game time on by a third of a second, while the unscaled clocks
// still take the full 2 s.
constexpr double kMaxDeltaTime = 1.0 / 3.0;
constexpr int kMaxFixedStepsPerFrame = 5;
}  // namespace

// An empty scene exists from the start, so scene_ can be dereferenced before any load. Time::Reset
// acts on the shared clock, so a new engine also restarts time for an engine it nests inside.
Engine::Engine() : scene_(std::make_unique<Scene>()) {
    previous_ = current;
    current = this;
    Time::Reset();
}

Engine::~Engine() {
    // Scenes go first so that components can still reach the services while they are destroyed.
    auto roots = std::move(scene_->roots_);
    // DestroyTree runs the callbacks but frees nothing: the local vectors and the graveyard keep
    // every object in memory until they are cleared below, so callbacks can still follow pointers
    // between objects.
    for (auto& r : roots)
        DestroyTree(*r);
    auto survivors = std::move(persistent_);
    for (auto& r : survivors)
        DestroyTree(*r);
    routines_.clear();
    invokes_.clear();
    graveyard_.clear();
    roots.clear();
    survivors.clear();
    // Hooks are dropped before the services, since their callbacks may point into one.
    for (Signal<>& hooks : hooks_)
        hooks.DisconnectAll();
    // Newest first. A service that asks for another in its constructor is stored after it, because
    // Service() appends only once construction is done, so here the dependent one goes before the
    // one it uses.
    while (!services_.empty())
        services_.pop_back();
    current = previous_;
}

// Requires a living engine; HasCurrent() tells whether there is one.
Engine& Engine::Current() {
    return *current;
}
bool Engine::HasCurrent() {
    return current != nullptr;
}

// ---- scenes ---------------------------------------------------------------------------------

void Engine::RegisterScene(int buildIndex, std::string name, std::function<void()> build) {
    sceneDefs_.push_back({buildIndex, std::move(name), std::move(build)});
}

bool Engine::HasScene(int buildIndex) const {
    return std::any_of(sceneDefs_.begin(), sceneDefs_.end(),
                       [&](const SceneDef& d) { return d.buildIndex == buildIndex; });
}

bool Engine::HasScene(std::string_view name) const {
    return std::any_of(sceneDefs_.begin(), sceneDefs_.end(),
                       [&](const SceneDef& d) { return d.name == name; });
}

// Only records the request, so the calling object stays alive for the rest of the frame. A second
// valid request before the frame's end replaces the first. An unknown index is logged and changes
// nothing. Indexes must be zero or more, because a negative pendingScene_ means no request.
void Engine::LoadScene(int buildIndex) {
    for (const auto& d : sceneDefs_) {
        if (d.buildIndex == buildIndex) {
            pendingScene_ = buildIndex;
            return;
        }
    }
    Log::Error("Scene with build index " + std::to_string(buildIndex) +
               " couldn't be loaded because it is not in the scene list");
}

void Engine::LoadScene(std::string_view name) {
    for (const auto& d : sceneDefs_) {
        if (d.name == name) {
            pendingScene_ = d.buildIndex;
            return;
        }
    }
    Log::Error("Scene '" + std::string(name) +
               "' couldn't be loaded because it is not in the scene list");
}

void Engine::LoadSceneNow(int buildIndex) {
    LoadScene(buildIndex);
    if (pendingScene_ >= 0) CarryOutSceneLoad();
}

void Engine::CarryOutSceneLoad() {
    const int index = pendingScene_;
    // Cleared before any callback runs, so a LoadScene made from OnDestroy, the build function or
    // Awake is kept as a new request for a later frame end and not wiped out here.
    pendingScene_ = -1;
    const SceneDef* def = nullptr;
    for (const auto& d : sceneDefs_) {
        // No break, so if several entries share an index, the one registered last is built.
        if (d.buildIndex == index) def = &d;
    }
    if (!def) return;

    // The list is emptied first, so searches made from OnDisable or OnDestroy no longer find the
    // outgoing roots. Survivors live in persistent_ and are not touched.
    auto old = std::move(scene_->roots_);
    for (auto& r : old) {
        DestroyTree(*r);
        graveyard_.push_back(r);
    }
    scene_ = std::make_unique<Scene>();
    scene_->name = def->name;
    scene_->buildIndex = def->buildIndex;

    // While the counter is above zero, Instantiate leaves its trees asleep. No Awake made through
    // it runs until the whole scene is built, so an Awake can look up any object of the scene
    // whatever the build order.
    ++deferWake_;
    def->build();
    --deferWake_;
    // Works on a copy, because an Awake may add or remove roots. The copy also owns the objects,
    // so a root destroyed by an earlier one's Awake can still be tested here.
    const auto roots = scene_->roots_;
    for (const auto& r : roots) {
        if (!r->destroyed_) WakeTree(*r);
    }
    if (onSceneLoaded) onSceneLoaded(scene_->name);
}

// The persistent_ flag alone picks the list, which is why DontDestroyOnLoad marks whole subtrees:
// a marked child that becomes a root later still joins the survivors.
void Engine::AddRoot(const ObjectPtr& obj) {
    if (obj->persistent_) {
        persistent_.push_back(obj);
    } else {
        obj->scene_ = scene_.get();
        scene_->roots_.push_back(obj);
    }
}

void Engine::RemoveRoot(Object& obj) {
    auto drop = [&](std::vector<ObjectPtr>& v) {
        v.erase(
            std::remove_if(v.begin(), v.end(), [&](const ObjectPtr& p) { return p.get() == &obj; }),
            v.end());
    };
    drop(scene_->roots_);
    drop(persistent_);
    obj.scene_ = nullptr;
}

// Only roots can survive, so a child is first detached from its parent, which then does not
// survive on its account. A repeated call does nothing.
void Engine::DontDestroyOnLoad(Object& obj) {
    if (obj.persistent_) return;
    if (obj.parent_) obj.SetParent(nullptr, true);
    // Holds the object while it is in neither list; RemoveRoot may drop the last other reference.
    ObjectPtr self = obj.shared_from_this();
    RemoveRoot(obj);
    std::function<void(Object&)> mark = [&](Object& o) {
        o.persistent_ = true;
        for (auto& c : o.children_)
            mark(*c);
    };
    mark(obj);
    persistent_.push_back(self);
}

// ---- the frame ------------------------------------------------------------------------------

void Engine::Frame(double dt) {
    Time::State& t = Time::S();
    t.frameCount++;
    t.unscaledDeltaTime = dt;
    t.unscaledTime += dt;
    t.realtime += dt;
    // Decided once for the frame: an ad that closes during its input comes back next frame.
    const bool background = ApplicationPaused();
    // In the background this is zero, so t.time stands still and delayed destroys, which are
    // measured in game time, do not come due, although EndFrame still processes destruction.
    const double scaled = background ? 0.0 : std::min(dt, kMaxDeltaTime) * t.timeScale;
    t.deltaTime = scaled;
    t.time += scaled;

    // 1. Input.
    RunHooks(FramePhase::Input);
    if (background) {
        RunHooks(FramePhase::MainThreadQueue);
        EndFrame();
        return;
    }

    // 2. Fixed steps on scaled time: physics, its callbacks, then the fixed updates.
    const double fixed = t.fixedDeltaTime;
    // Leftover time is carried to the next frame. With a fixed step of 0.02 and a frame of 0.05,
    // two steps run and 0.01 remains. The small tolerance in the loop keeps rounding from pushing
    // a step that is exactly due into the next frame.
    t.fixedAccumulator += scaled;
    int steps = 0;
    while (t.fixedAccumulator + 1e-9 >= fixed && steps < kMaxFixedStepsPerFrame) {
        // Physics and FixedUpdate see the step length as deltaTime; the frame's own value is put
        // back after the loop, before Update reads it.
        t.deltaTime = fixed;
        RunHooks(FramePhase::PhysicsStep);
        RunUpdates(&Component::FixedUpdate);
        t.fixedAccumulator -= fixed;
        ++steps;
    }
    // Reached when the step limit cut the loop short. Whole missed steps are dropped and only the
    // fraction is kept, so slow frames do not pile up work. With steps of 0.02 and a frame of
    // 0.3333, five steps leave 0.2333, which becomes about 0.0133.
    if (t.fixedAccumulator > fixed) t.fixedAccumulator = std::fmod(t.fixedAccumulator, fixed);
    t.deltaTime = scaled;

    // 3. Starts, then updates.
    RunStarts();
    RunUpdates(&Component::Update);

    // 4. Delayed calls, routines, tweens, the main-thread queue.
    RunInvokes();
    RunRoutines();
    RunHooks(FramePhase::AfterRoutines);
    RunHooks(FramePhase::MainThreadQueue);

    // 5. Late updates, destruction, a requested scene load, then 6. render.
    RunUpdates(&Component::LateUpdate);
    EndFrame();
}

// Destruction comes before the scene load, so objects already marked get their callbacks while
// their own scene is still the active one.
void Engine::EndFrame() {
    ProcessDestroys();
    if (pendingScene_ >= 0) CarryOutSceneLoad();
    // Holes are closed only here, outside the update loops, which walk behaviours_ by index. Each
    // slot_ must then be renumbered, or Unregister would no longer find the component's entry.
    if (behavioursHoles_) {
        std::erase(behaviours_, nullptr);
        for (std::size_t i = 0; i < behaviours_.size(); ++i)
            behaviours_[i]->slot_ = i;
        behavioursHoles_ = false;
    }
    // Objects and components destroyed during the frame are freed here, after their entries have
    // left behaviours_. Until now raw pointers to them stayed valid, so code could still test
    // destroyed_.
    graveyard_.clear();
    RunHooks(FramePhase::Render);
}

void Engine::RunHooks(FramePhase phase) {
    hooks_[static_cast<std::size_t>(phase)].Emit();
}

Connection Engine::AddHook(FramePhase phase, std::function<void()> fn) {
    return hooks_[static_cast<std::size_t>(phase)].Connect(std::move(fn));
}

void Engine::RunStarts() {
    // Taken out as a batch, so a component that a Start enables for the first time goes into the
    // fresh list and starts next frame.
    auto pending = std::move(pendingStart_);
    pendingStart_.clear();
    for (auto& w : pending) {
        auto c = w.lock();
        if (!c || c->destroyed_ || c->started_) continue;
        if (c->IsActiveAndEnabled()) {
            c->started_ = true;
            c->pendingStart_ = false;
            c->Start();
        } else {
            // Inactive or disabled for now, so it waits in the list. Its pendingStart_ flag stays
            // set, which stops EnableComponent from queueing it a second time.
            pendingStart_.push_back(w);
        }
    }
}

void Engine::RunUpdates(void (Component::*hook)()) {
    // The count is fixed up front: components woken by a hook are appended behind it and wait for
    // the next pass. Indexes stay valid if the vector grows, and destroyed entries turn into null
    // without shifting the others.
    const std::size_t n = behaviours_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = behaviours_[i];
        if (!c || !c->started_ || !c->enabled_ || c->destroyed_ || !c->owner_->activeInHierarchy_) {
            continue;
        }
        (c->*hook)();
    }
}

// ---- creation, activation, destruction ----------------------------------------------------------

void Engine::WakeTree(Object& obj) {
    obj.live_ = true;
    if (obj.activeInHierarchy_) OnActiveChanged(obj, true);
    for (std::size_t i = 0; i < obj.children_.size(); ++i) {
        ObjectPtr child = obj.children_[i];
        WakeTree(*child);
    }
}

void Engine::OnActiveChanged(Object& obj, bool nowActive) {
    // Trees still being built are not live, so activity changes there have no callbacks; WakeTree
    // makes up for them later.
    if (!obj.live_) return;
    for (std::size_t i = 0; i < obj.components_.size(); ++i) {
        std::shared_ptr<Component> c = obj.components_[i];
        if (c->destroyed_) continue;
        if (nowActive) {
            // An earlier component's Awake or OnEnable may have switched the object off again. The
            // nested call has then handled the deactivation, so waking the rest would be wrong.
            if (!obj.activeInHierarchy_) return;
            if (!c->awoken_) {
                c->awoken_ = true;
                c->slot_ = behaviours_.size();
                behaviours_.push_back(c.get());
                c->Awake();
            }
            if (c->enabled_ && !c->enabledCalled_ && !c->destroyed_ && obj.activeInHierarchy_) {
                EnableComponent(*c);
            }
        } else {
            if (c->enabledCalled_) DisableComponent(*c);
            // Deactivating an object ends the routines of all its components, even disabled ones.
            // Disabling just the component, through OnComponentEnabledChanged, leaves its routines
            // running.
            StopRoutines(*c);
        }
    }
}

// On an object that is not live or not active this does nothing, and Awake comes later through
// OnActiveChanged.
void Engine::OnComponentAttached(Object& obj, Component& c) {
    if (obj.live_ && obj.activeInHierarchy_) {
        std::shared_ptr<Component> keep = c.shared_from_this();
        c.awoken_ = true;
        c.slot_ = behaviours_.size();
        behaviours_.push_back(&c);
        c.Awake();
        if (c.enabled_ && !c.destroyed_ && obj.activeInHierarchy_) EnableComponent(c);
    }
}

void Engine::OnComponentEnabledChanged(Component& c) {
    Object& obj = *c.owner_;
    if (!obj.live_ || !obj.activeInHierarchy_ || !c.awoken_) return;
    if (c.enabled_ && !c.enabledCalled_) EnableComponent(c);
    if (!c.enabled_ && c.enabledCalled_) DisableComponent(c);
}

void Engine::EnableComponent(Component& c) {
    // Set before the callback, so a change of state inside OnEnable sees the component as enabled
    // and can pair it with an OnDisable. Start is queued once in a component's life, not on each
    // enable.
    c.enabledCalled_ = true;
    if (!c.started_ && !c.pendingStart_) {
        c.pendingStart_ = true;
        pendingStart_.push_back(c.weak_from_this());
    }
    c.OnEnable();
}

void Engine::DisableComponent(Component& c) {
    c.enabledCalled_ = false;
    c.OnDisable();
}

void Engine::Unregister(Component& c) {
    // The slot is checked against the component itself, so one that was never registered, or
    // already removed, does not clear another's entry.
    if (c.slot_ < behaviours_.size() && behaviours_[c.slot_] == &c) {
        behaviours_[c.slot_] = nullptr;
        behavioursHoles_ = true;
    }
    c.slot_ = static_cast<std::size_t>(-1);
}

void Engine::DestroyTree(Object& obj) {
    if (obj.destroyed_) return;
    // Set first, so a callback that destroys the same tree again returns at once. Children are
    // finished before their parent's components, and a component that never woke gets no
    // OnDestroy.
    obj.destroyed_ = true;
    for (std::size_t i = 0; i < obj.children_.size(); ++i) {
        ObjectPtr child = obj.children_[i];
        DestroyTree(*child);
    }
    for (std::size_t i = 0; i < obj.components_.size(); ++i) {
        std::shared_ptr<Component> c = obj.components_[i];
        if (c->destroyed_) continue;
        if (c->enabledCalled_) DisableComponent(*c);
        if (c->awoken_) c->OnDestroy();
        c->destroyed_ = true;
        Unregister(*c);
    }
    graveyard_.push_back(obj.shared_from_this());
}

void Engine::Destroy(Object& obj, float delaySeconds) {
    if (obj.destroyed_) return;
    if (delaySeconds > 0) {
        // Measured in game time, so timeScale stretches the delay. The weak pointer lets the
        // object be destroyed sooner by other means. A delay of zero or less goes to the queue for
        // this frame's end.
        delayedDestroys_.push_back({obj.weak_from_this(), Time::GameTime() + delaySeconds});
        return;
    }
    if (obj.pendingDestroy_) return;
    obj.pendingDestroy_ = true;
    toDestroy_.push_back(obj.weak_from_this());
}

void Engine::Destroy(Component& c) {
    if (!c.destroyed_) componentsToDestroy_.push_back(c.weak_from_this());
}

void Engine::DestroyImmediate(Object& obj) {
    if (obj.destroyed_) return;
    ObjectPtr keep = obj.shared_from_this();
    DestroyTree(obj);
    // Unlinked only after the callbacks, so OnDestroy can still reach the parent.
    if (obj.parent_) {
        std::erase(obj.parent_->children_, keep);
        obj.parent_ = nullptr;
    } else {
        RemoveRoot(obj);
    }
}

void Engine::ProcessDestroys() {
    const double now = Time::GameTime();
    for (auto& d : delayedDestroys_) {
        if (now >= d.due) {
            // A due object joins toDestroy_, which is emptied further down in this same call.
            // Resetting the pointer makes the entry count as expired, so one erase removes both
            // finished entries and those whose object is already gone.
            if (auto o = d.obj.lock()) Destroy(*o);
            d.obj.reset();
        }
    }
    std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return d.obj.expired(); });

    // Repeats because an OnDestroy may queue more components; each batch is moved out so that the
    // list being walked never grows.
    while (!componentsToDestroy_.empty()) {
        auto list = std::move(componentsToDestroy_);
        componentsToDestroy_.clear();
        for (auto& w : list) {
            auto c = w.lock();
            if (!c || c->destroyed_) continue;
            if (c->enabledCalled_) DisableComponent(*c);
            if (c->awoken_) c->OnDestroy();
            c->destroyed_ = true;
            Unregister(*c);
            // The graveyard keeps the component in memory until the end of the frame, after its
            // owner lets go of it.
            graveyard_.push_back(c);
            if (c->owner_) std::erase(c->owner_->components_, c);
        }
    }
    while (!toDestroy_.empty()) {
        auto list = std::move(toDestroy_);
        toDestroy_.clear();
        for (auto& w : list) {
            if (auto o = w.lock()) DestroyImmediate(*o);
        }
    }
}

std::vector<Object*> Engine::AllRoots() const {
    std::vector<Object*> out;
    for (const auto& r : scene_->roots_)
        out.push_back(r.get());
    for (const auto& r : persistent_)
        out.push_back(r.get());
    return out;
}

void Engine::ForEachObject(const std::function<void(Object&)>& fn, bool includeInactive) const {
    // An inactive object hides its whole subtree unless inactive ones are asked for; a destroyed
    // one always does. Parents are visited before their children.
    std::function<void(Object&)> walk = [&](Object& o) {
        if (o.destroyed_ || (!includeInactive && !o.activeInHierarchy_)) return;
        fn(o);
        for (std::size_t i = 0; i < o.children_.size(); ++i)
            walk(*o.children_[i]);
    };
    for (Object* r : AllRoots())
        walk(*r);
}

Object* Engine::FindObject(std::string_view nameOrPath, bool includeInactive) const {
    const auto ok = [&](const Object* o) {
        return o && !o->destroyed_ && (includeInactive || o->activeInHierarchy_);
    };
    const auto slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        const std::string_view rootName = nameOrPath.substr(0, slash);
        const std::string_view rest = nameOrPath.substr(slash + 1);
        // Roots that share the name are tried in turn. Below a root, the first acceptable child
        // with the right name is taken and the search does not go back to a sibling of the same
        // name.
        for (Object* r : AllRoots()) {
            if (r->name != rootName) continue;
            Object* at = r;
            std::string_view path = rest;
            bool allOk = ok(at);
            while (allOk && !path.empty()) {
                const auto s = path.find('/');
                Object* next = nullptr;
                for (const auto& c : at->Children()) {
                    if (c->name == path.substr(0, s) && ok(c.get())) {
                        next = c.get();
                        break;
                    }
                }
                at = next;
                allOk = ok(at);
                // Traced for "Canvas/Pause/Resume": path starts as "Pause/Resume", becomes
                // "Resume" after the first child, then empty after the second, which ends the loop
                // with at on the Resume object.
                path = s == std::string_view::npos ? std::string_view{} : path.substr(s + 1);
            }
            if (allOk) return at;
        }
        return nullptr;
    }
    Object* found = nullptr;
    ForEachObject(
        [&](Object& o) {
            // The walk cannot stop early, so this test keeps the first match: scene roots come
            // before survivors, parents before children.
            if (!found && o.name == nameOrPath) found = &o;
        },
        includeInactive);
    return found;
}

// ---- templates ------------------------------------------------------------------------------

void Engine::RegisterResource(std::string name, Template recipe) {
    resources_[std::move(name)] = std::move(recipe);
}

bool Engine::HasResource(std::string_view name) const {
    return resources_.find(name) != resources_.end();
}

Object* Engine::Instantiate(const Template& recipe, std::optional<Vec3> position,
                            std::optional<Quat> rotation, Object* parent) {
    ++deferWake_;
    Object& obj = recipe();
    --deferWake_;
    if (parent) obj.SetParent(parent, false);
    if (position) obj.SetPosition(*position);
    if (rotation) obj.SetRotation(*rotation);
    // Under a parent that is not live yet, or inside an outer build, the tree stays asleep; it
    // wakes with the tree around it. Position and rotation are already set by the time Awake runs.
    const bool parentLive = !obj.parent_ || obj.parent_->live_;
    if (deferWake_ == 0 && parentLive) WakeTree(obj);
    return &obj;
}

Object* Engine::InstantiateResource(std::string_view name, std::optional<Vec3> position,
                                    std::optional<Quat> rotation, Object* parent) {
    auto it = resources_.find(name);
    if (it == resources_.end()) {
        Log::Error("The resource you want to instantiate is null: \"" + std::string(name) + "\"");
        return nullptr;
    }
    // Copied, because the recipe or an Awake may register the same name again, which would replace
    // the function while it runs.
    const Template recipe = it->second;
    return Instantiate(recipe, position, rotation, parent);
}

// ---- pause --------------------------------------------------------------------------------

void Engine::SetApplicationPaused(bool paused) {
    // Notices go out only when the two reasons together change the outcome. Hold on sends true; a
    // system pause during the hold sends nothing; hold off sends nothing, as the system pause
    // remains; the system's resume then sends false.
    systemPaused_ = paused;
    if (!heldInBackground_) SendPauseNotices(paused);
}

void Engine::HoldInBackground(bool held) {
    if (held == heldInBackground_) return;
    heldInBackground_ = held;
    if (!systemPaused_) SendPauseNotices(held);
}

void Engine::SendPauseNotices(bool paused) {
    // A copy, since a callback may wake components and grow behaviours_. Components destroyed by a
    // callback stay in memory in the graveyard, so testing them is valid.
    const auto snapshot = behaviours_;
    for (Component* c : snapshot) {
        if (c && !c->destroyed_ && c->IsActiveAndEnabled()) c->OnApplicationPause(paused);
    }
}

// ---- delayed calls and routines -------------------------------------------------------------

void Engine::AddInvoke(Component& c, std::string_view method, double delay, double repeat) {
    // The raw pointer is an identity to compare with and is not followed; the weak pointer gives
    // access to the component. The frame number keeps a call with zero delay from running in the
    // frame that asked for it.
    invokes_.push_back({c.weak_from_this(), &c, std::string(method), Time::GameTime() + delay,
                        repeat, Time::FrameCount()});
}

void Engine::CancelInvoke(const Component& c, std::string_view method) {
    for (auto& inv : invokes_) {
        // Only marked here, because this can be called from a method that RunInvokes is calling.
        // Marked entries are erased at the end of that pass.
        if (inv.key == &c && (method.empty() || inv.method == method)) inv.cancelled = true;
    }
}

bool Engine::IsInvoking(const Component& c, std::string_view method) const {
    for (const auto& inv : invokes_) {
        if (!inv.cancelled && inv.key == &c && (method.empty() || inv.method == method)) {
            return true;
        }
    }
    return false;
}

void Engine::RunInvokes() {
    const double now = Time::GameTime();
    const auto frame = Time::FrameCount();
    const std::size_t n = invokes_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (invokes_[i].cancelled) continue;
        auto owner = invokes_[i].owner.lock();
        if (!owner || owner->destroyed_) {
            invokes_[i].cancelled = true;
            continue;
        }
        if (now + kTimeTolerance < invokes_[i].due || frame <= invokes_[i].frame) continue;
        // Copied, and entries are read by index each time, because the called method may add
        // invokes and move the vector's contents.
        const std::string method = invokes_[i].method;
        if (invokes_[i].repeat > 0) {
            // Counted from the due time, not from now, so late frames cause no drift: due at 1.0
            // with a repeat of 0.5 and run at 1.2, it is next due at 1.5. At most one call is made
            // per frame.
            invokes_[i].due += invokes_[i].repeat;
        } else {
            // Marked before the call, so IsInvoking is false for this entry inside the method, and
            // the method can schedule itself anew.
            invokes_[i].cancelled = true;
        }
        if (!owner->CallMethod(method, {})) {
            Log::Error("Trying to Invoke method: " + owner->Name() + "." + method +
                       " couldn't be called.");
        }
    }
    std::erase_if(invokes_, [](const Invocation& inv) { return inv.cancelled; });
}

RoutineHandle Engine::StartRoutine(Component& c, Routine routine) {
    if (!c.owner_ || !c.owner_->activeInHierarchy_ || c.destroyed_) {
        Log::Error("Coroutine couldn't be started because the the game object '" + c.Name() +
                   "' is inactive!");
        return {};
    }
    auto rr = std::make_unique<RunningRoutine>();
    rr->id = nextRoutineId_++;
    rr->owner = c.weak_from_this();
    rr->key = &c;
    rr->routine = std::move(routine);
    const RoutineHandle handle{rr->id};
    // Stays valid if the routine starts others while it resumes: the vector may move its pointers,
    // but not the objects they own. It is stored before resuming so that the routine can be
    // stopped from within its first stretch.
    RunningRoutine* raw = rr.get();
    routines_.push_back(std::move(rr));
    raw->routine.Resume();  // runs at once up to its first wait
    if (raw->routine.Done()) raw->stopped = true;
    return handle;
}

void Engine::StopRoutine(RoutineHandle h) {
    for (auto& rr : routines_) {
        // A routine may stop itself, so its state must not be freed here; RunRoutines removes it
        // once nothing is being resumed.
        if (rr->id == h.id) rr->stopped = true;
    }
}

void Engine::StopRoutines(const Component& c) {
    for (auto& rr : routines_) {
        if (rr->key == &c) rr->stopped = true;
    }
}

void Engine::RunRoutines() {
    const double now = Time::GameTime();
    const double real = Time::UnscaledTime();
    const auto frame = Time::FrameCount();
    // Routines started during this pass have already run to their first wait, so they are first
    // checked in the next frame.
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RunningRoutine* rr = routines_[i].get();
        if (rr->stopped) continue;
        auto owner = rr->owner.lock();
        if (!owner || owner->destroyed_) {
            rr->stopped = true;
            continue;
        }
        // Waits are tested against game time, unscaled time and the frame count. A disabled owner
        // does not hold its routine back; only a destroyed or vanished one ends it here.
        if (!rr->routine.Ready(now, real, frame)) continue;
        rr->routine.Resume();
        if (rr->routine.Done()) rr->stopped = true;
    }
    std::erase_if(routines_, [](const std::unique_ptr<RunningRoutine>& rr) { return rr->stopped; });
}

}  // namespace engine
