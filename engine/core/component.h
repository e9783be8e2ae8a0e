#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "engine/core/pp_for_each.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {

class Object;
class Collider;
struct Collision;

// The argument of a call by name: none, an integer, a float or a text.
using CallArg = std::variant<std::monostate, int, float, std::string>;

// A behaviour attached to an object. The engine calls the virtual hooks in the frame order of
// docs/architecture.md. Components are created with Object::AddComponent and live as long as
// their object.
class Component : public std::enable_shared_from_this<Component> {
  public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    Object& GetObject() const { return *owner_; }
    Object* ObjectPtr() const { return owner_; }
    const std::string& Name() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool IsDestroyed() const { return destroyed_; }
    bool Started() const { return started_; }

    // Lifecycle hooks.
    virtual void Awake() {}  // created (first time the object is active)
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}  // before the first update
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}

    // Physics hooks, handed the other collider.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(Collision& /*collision*/) {}

    // Calls by name: a class lists its callable methods with ENGINE_CALLABLE. Returns false when
    // this component has no method of that name.
    virtual bool CallMethod(std::string_view /*name*/, const CallArg& /*arg*/) { return false; }

    // Delayed calls by name, on game time.
    void Invoke(std::string_view method, float delaySeconds);
    void InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds);
    void CancelInvoke(std::string_view method);
    void CancelInvoke();
    bool IsInvoking(std::string_view method) const;

    // Resumable routines.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    template <class T>
    T* GetComponent() const;

    std::shared_ptr<Component> SharedBase() { return shared_from_this(); }

  private:
    friend class Object;
    friend class Engine;
    Object* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable has run without a matching OnDisable
    bool destroyed_ = false;
    bool pendingStart_ = false;
    std::size_t slot_ = static_cast<std::size_t>(-1);  // index in the engine's behaviour list
};

// The table behind CallMethod: name -> member function with no argument or one argument.
template <class T>
class MethodTable {
  public:
    using Plain = void (T::*)();
    using WithInt = void (T::*)(int);
    using WithFloat = void (T::*)(float);
    using WithText = void (T::*)(const std::string&);
    using Entry = std::variant<Plain, WithInt, WithFloat, WithText>;

    MethodTable(std::initializer_list<std::pair<std::string_view, Entry>> entries) {
        for (const auto& [name, entry] : entries)
            table_.emplace(name, entry);
    }

    bool Call(T& self, std::string_view name, const CallArg& arg) const;

  private:
    std::unordered_map<std::string_view, Entry> table_;
};

void ReportBadCallArgument(std::string_view method);

template <class T>
bool MethodTable<T>::Call(T& self, std::string_view name, const CallArg& arg) const {
    auto it = table_.find(name);
    if (it == table_.end()) return false;
    const Entry& e = it->second;
    if (auto* p = std::get_if<Plain>(&e)) {
        (self.**p)();
    } else if (auto* pi = std::get_if<WithInt>(&e)) {
        if (auto* v = std::get_if<int>(&arg)) {
            (self.**pi)(*v);
        } else if (auto* f = std::get_if<float>(&arg)) {
            (self.**pi)(static_cast<int>(*f));
        } else {
            ReportBadCallArgument(name);
        }
    } else if (auto* pf = std::get_if<WithFloat>(&e)) {
        if (auto* v = std::get_if<float>(&arg)) {
            (self.**pf)(*v);
        } else if (auto* i = std::get_if<int>(&arg)) {
            (self.**pf)(static_cast<float>(*i));
        } else {
            ReportBadCallArgument(name);
        }
    } else if (auto* pt = std::get_if<WithText>(&e)) {
        if (auto* v = std::get_if<std::string>(&arg)) {
            (self.**pt)(*v);
        } else {
            ReportBadCallArgument(name);
        }
    }
    return true;
}

}  // namespace engine

#define ENGINE_METHOD_ENTRY(Cls, name) \
    { #name, &Cls::name }

// Inside a component class: lists the methods that can be called by name (delayed calls, calls
// on all components of an object, tween completion calls). The base's table is consulted last.
//   ENGINE_CALLABLE(GameManager, StartGame, OnLevelCompleted)
#define ENGINE_CALLABLE(Cls, ...)                                                               \
    bool CallMethod(std::string_view name_, const ::engine::CallArg& arg_) override {           \
        static const ::engine::MethodTable<Cls> table_{                                         \
            ENGINE_PP_FOR_EACH(ENGINE_METHOD_ENTRY, Cls, __VA_ARGS__)};                         \
        return table_.Call(*this, name_, arg_) || ::engine::Component::CallMethod(name_, arg_); \
    }

// Component::GetComponent needs the whole Object; every user of a component gets it.
#include "engine/core/object.h"  // IWYU pragma: export
