/*
 * Passes a component's delayed calls, routines and enabled switch on to the current engine, which
 * keeps the queues and runs them. An engine must therefore be current before these calls are made.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace engine {

const std::string& Component::Name() const {
    // Static, so that the reference returned for an unattached component stays valid.
    static const std::string none;
    return owner_ ? owner_->name : none;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The engine reads the new flag to choose between OnEnable and OnDisable, so it is set first.
    if (owner_ && !destroyed_) Engine::Current().OnComponentEnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_ && owner_->ActiveInHierarchy();
}

void Component::Invoke(std::string_view method, float delaySeconds) {
    Engine::Current().AddInvoke(*this, method, delaySeconds, 0);
}

void Component::InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds) {
    Engine::Current().AddInvoke(*this, method, delaySeconds, repeatSeconds);
}

void Component::CancelInvoke(std::string_view method) {
    // To the engine an empty name means every method, so it is stopped here.
    if (method.empty()) return;
    Engine::Current().CancelInvoke(*this, method);
}

void Component::CancelInvoke() {
    Engine::Current().CancelInvoke(*this, {});
}

bool Component::IsInvoking(std::string_view method) const {
    return Engine::Current().IsInvoking(*this, method);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return Engine::Current().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    Engine::Current().StopRoutine(handle);
}

void Component::StopAllRoutines() {
    Engine::Current().StopRoutines(*this);
}

void ReportBadCallArgument(std::string_view method) {
    Log::Error("Call by name: " + std::string(method) + " was given the wrong kind of argument");
}

}  // namespace engine
