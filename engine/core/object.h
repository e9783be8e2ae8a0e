#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class Object;
class Scene;
using ObjectPtr = std::shared_ptr<Object>;

// An object of a scene: name, tag, activation, a place in the hierarchy, a transform and its
// components. A scene owns its root objects; an object owns its components and children.
class Object : public std::enable_shared_from_this<Object> {
  public:
    // Creates an object in the engine's active scene (as a root, or under parent). Outside a
    // scene build or template instantiation the object is live at once: components added to it
    // are created (Awake, OnEnable) immediately.
    static Object& Create(std::string name, Object* parent = nullptr);

    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::string name;
    std::string tag = "Untagged";
    bool CompareTag(std::string_view t) const { return tag == t; }

    // Activation.
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool IsDestroyed() const { return destroyed_; }

    // Hierarchy.
    Object* Parent() const { return parent_; }
    void SetParent(Object* parent, bool worldPositionStays = true);
    const std::vector<ObjectPtr>& Children() const { return children_; }
    std::size_t ChildCount() const { return children_.size(); }
    Object* Child(std::size_t i) const {
        return i < children_.size() ? children_[i].get() : nullptr;
    }
    // Finds a descendant by name or by a path of names ("Panel/Buttons/Play").
    Object* Find(std::string_view path) const;
    std::string Path() const;  // names from the root, separated by '/'
    bool IsChildOf(const Object& ancestor) const;

    // Transform.
    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const Vec3& p);
    Vec3 Position() const;
    void SetPosition(const Vec3& p);
    Quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const Quat& q);
    Quat Rotation() const;
    void SetRotation(const Quat& q);
    Vec3 EulerAngles() const { return EulerFromQuat(Rotation()); }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }
    Vec3 LocalEulerAngles() const { return EulerFromQuat(localRotation_); }
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(const Vec3& s);
    Vec3 LossyScale() const;
    Mat4 LocalMatrix() const;
    Mat4 LocalToWorld() const;
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 Forward() const { return Rotation() * Vec3(0, 0, 1); }
    Vec3 Right() const { return Rotation() * Vec3(1, 0, 0); }
    Vec3 Up() const { return Rotation() * Vec3(0, 1, 0); }
    // Bumped on every change of this object's own transform (not its parents').
    std::uint32_t TransformVersion() const { return transformVersion_; }
    // Bumped on every change of any object's transform: nothing has moved while it stands.
    static std::uint64_t TransformChanges() {
        return transformChanges_.load(std::memory_order_relaxed);
    }

    // Components.
    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    const std::vector<std::shared_ptr<Component>>& Components() const { return components_; }

    // Calls by name on every component of this object. With a receiver required, an error is
    // logged when no component has the method. Returns whether any component had it.
    bool SendMessage(std::string_view method, const CallArg& arg = {}, bool requireReceiver = true);
    // The same on this object and all its descendants.
    bool BroadcastMessage(std::string_view method, const CallArg& arg = {},
                          bool requireReceiver = true);

    std::shared_ptr<Object> SharedBase() { return shared_from_this(); }
    bool IsLive() const { return live_; }

    // For the engine only: use Object::Create.
    struct Private {};
    Object(Private, std::string n) : name(std::move(n)) {}

  private:
    friend class Engine;
    friend class Scene;
    void AttachComponent(std::shared_ptr<Component> c);
    void RefreshActive(bool parentActive);
    void TouchTransform() {
        ++transformVersion_;
        transformChanges_.fetch_add(1, std::memory_order_relaxed);
    }
    static inline std::atomic<std::uint64_t> transformChanges_{0};

    Object* parent_ = nullptr;
    Scene* scene_ = nullptr;  // set on roots only
    std::vector<ObjectPtr> children_;
    std::vector<std::shared_ptr<Component>> components_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    std::uint32_t transformVersion_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool pendingDestroy_ = false;
    bool live_ = false;
    bool persistent_ = false;
};

template <class T, class... Args>
T& Object::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    auto c = std::make_shared<T>(std::forward<Args>(args)...);
    T& ref = *c;
    AttachComponent(std::move(c));
    return ref;
}

template <class T>
T* Object::GetComponent() const {
    for (const auto& c : components_) {
        if (c->IsDestroyed()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
T* Object::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (const auto& child : children_) {
        if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
T* Object::GetComponentInParent() const {
    for (const Object* o = this; o; o = o->parent_) {
        if (auto* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Object::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (const auto& c : components_) {
        if (c->IsDestroyed()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    for (const auto& child : children_) {
        auto sub = child->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

template <class T>
T* Component::GetComponent() const {
    return owner_ ? owner_->GetComponent<T>() : nullptr;
}

}  // namespace engine
