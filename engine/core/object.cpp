/*
 * Builds and edits the object tree and works out world transforms from it on demand. A parent owns
 * its children through shared pointers while a child points back with a raw one, so both sides
 * must change together, as in Create and SetParent. Only local transforms are stored; world values
 * come from walking up the parents. Effective activation is cached instead, and RefreshActive
 * pushes it down the tree and reports changes to the current engine.
 */
#include "engine/core/object.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

Object& Object::Create(std::string name, Object* parent) {
    Engine& e = Engine::Current();
    auto obj = std::make_shared<Object>(Private{}, std::move(name));
    Object& ref = *obj;
    if (parent) {
        ref.parent_ = parent;
        ref.activeInHierarchy_ = parent->activeInHierarchy_;
        ref.persistent_ = parent->persistent_;
        // A child is live only under a live parent and while waking is not deferred, so a tree
        // still being built does not come alive in parts.
        ref.live_ = parent->live_ && !e.WakeDeferred();
        parent->children_.push_back(std::move(obj));
    } else {
        ref.live_ = !e.WakeDeferred();
        e.AddRoot(obj);
    }
    return ref;
}

Object::~Object() = default;

void Object::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // A root counts as having an active parent. Under an inactive parent only the object's own
    // flag changes, and nothing is reported until that parent is active again.
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void Object::RefreshActive(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    const bool changed = now != activeInHierarchy_;
    activeInHierarchy_ = now;
    // Parents are told before their children when activating, after them when deactivating.
    if (changed && now && !destroyed_) Engine::Current().OnActiveChanged(*this, true);
    // Index and size are read afresh each round because a notice may change children_, which would
    // invalidate iterators; the shared pointer keeps the child alive during its call.
    for (std::size_t i = 0; i < children_.size(); ++i) {
        ObjectPtr child = children_[i];
        child->RefreshActive(now);
    }
    if (changed && !now && !destroyed_) Engine::Current().OnActiveChanged(*this, false);
}

void Object::SetParent(Object* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    // Accepting a descendant would close a loop in the parent chain, and walks such as Path would
    // never end.
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("SetParent: an object cannot become a child of its own descendant");
        return;
    }
    // World values must be read before the old parent is unlinked, since they are computed through
    // it.
    const Vec3 worldPos = Position();
    const Quat worldRot = Rotation();
    const Vec3 worldScale = LossyScale();
    // The old parent's list may hold the last owning pointer; this copy keeps the object alive
    // between removal and re-adding.
    ObjectPtr self = shared_from_this();
    Engine& e = Engine::Current();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), self), siblings.end());
    } else {
        e.RemoveRoot(*this);
    }
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(self);
        persistent_ = parent->persistent_;
    } else {
        e.AddRoot(self);
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vec3 ps = parent ? parent->LossyScale() : Vec3(1);
        // Undoes LossyScale's product per axis: world 6 under parent 2 gives local 3. A zero
        // parent axis gives 0 instead of a division by zero.
        localScale_ = Vec3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                           ps.z != 0 ? worldScale.z / ps.z : 0);
    }
    // Without worldPositionStays no setter has run, so this call alone records the change.
    TouchTransform();
    RefreshActive(parent ? parent->activeInHierarchy_ : true);
}

// An empty path returns this object. Each step takes the first matching child that is not
// destroyed and never backtracks: if the first "A" lacks "B", "A/B" fails even when a second "A"
// has one.
Object* Object::Find(std::string_view path) const {
    const Object* at = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Object* next = nullptr;
        for (const auto& c : at->children_) {
            if (c->name == part && !c->destroyed_) {
                next = c.get();
                break;
            }
        }
        if (!next) {
            // A plain name also matches any descendant, nearest first.
            if (slash == std::string_view::npos && at == this) {
                for (const auto& c : children_) {
                    if (Object* deep = c->Find(part)) return deep;
                }
            }
            return nullptr;
        }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Object*>(at);
}

std::string Object::Path() const {
    return parent_ ? parent_->Path() + "/" + name : name;
}

bool Object::IsChildOf(const Object& ancestor) const {
    for (const Object* o = parent_; o; o = o->parent_) {
        if (o == &ancestor) return true;
    }
    return false;
}

void Object::SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    TouchTransform();
}

Vec3 Object::Position() const {
    if (!parent_) return localPosition_;
    return Vec3(parent_->LocalToWorld() * Vec4(localPosition_, 1));
}

void Object::SetPosition(const Vec3& p) {
    // Brings the target into the parent's space: under an unrotated, unscaled parent at x = 10,
    // world x = 12 is stored as 2.
    localPosition_ = parent_ ? Vec3(glm::inverse(parent_->LocalToWorld()) * Vec4(p, 1)) : p;
    TouchTransform();
}

void Object::SetLocalRotation(const Quat& q) {
    localRotation_ = q;
    TouchTransform();
}

Quat Object::Rotation() const {
    return parent_ ? parent_->Rotation() * localRotation_ : localRotation_;
}

void Object::SetRotation(const Quat& q) {
    // Solves parent * local = q for local; the inverse must stand on the left because quaternion
    // products do not commute.
    localRotation_ = parent_ ? glm::inverse(parent_->Rotation()) * q : q;
    TouchTransform();
}

void Object::SetLocalScale(const Vec3& s) {
    localScale_ = s;
    TouchTransform();
}

Vec3 Object::LossyScale() const {
    // A per-axis product that ignores rotation, so skew from a rotated child under an unevenly
    // scaled parent is not represented.
    return parent_ ? parent_->LossyScale() * localScale_ : localScale_;
}

Mat4 Object::LocalMatrix() const {
    // Applied right to left: a point is scaled, then rotated, then moved.
    Mat4 m = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

Mat4 Object::LocalToWorld() const {
    return parent_ ? parent_->LocalToWorld() * LocalMatrix() : LocalMatrix();
}

Vec3 Object::TransformPoint(const Vec3& local) const {
    return Vec3(LocalToWorld() * Vec4(local, 1));
}

Vec3 Object::InverseTransformPoint(const Vec3& world) const {
    return Vec3(glm::inverse(LocalToWorld()) * Vec4(world, 1));
}

void Object::AttachComponent(std::shared_ptr<Component> c) {
    // Owner and list entry are set before the engine is told, so code run by that notice can
    // already use GetComponent.
    c->owner_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    Engine::Current().OnComponentAttached(*this, ref);
}

bool Object::SendMessage(std::string_view method, const CallArg& arg, bool requireReceiver) {
    bool any = false;
    // The copy shares ownership, so a handler may add or remove components without upsetting the
    // loop; ones added meanwhile miss this message.
    const auto snapshot = components_;
    for (const auto& c : snapshot) {
        if (c->IsDestroyed()) continue;
        // The call stands left of || so that it runs even after an earlier component has answered.
        any = c->CallMethod(method, arg) || any;
    }
    if (!any && requireReceiver) {
        Log::Error("SendMessage " + std::string(method) + " has no receiver! (object \"" + name +
                   "\")");
    }
    return any;
}

bool Object::BroadcastMessage(std::string_view method, const CallArg& arg, bool requireReceiver) {
    // Passing false here and to the children leaves one error for the whole tree instead of one
    // per object without a receiver.
    bool any = SendMessage(method, arg, false);
    const auto kids = children_;
    for (const auto& child : kids)
        any = child->BroadcastMessage(method, arg, false) || any;
    if (!any && requireReceiver) {
        Log::Error("BroadcastMessage " + std::string(method) + " has no receiver! (object \"" +
                   name + "\")");
    }
    return any;
}

}  // namespace engine
