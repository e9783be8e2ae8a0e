#pragma once

#include <memory>
#include <type_traits>

namespace engine {

// A weak reference to an object or component that can be asked whether its target is still
// alive. A target counts as dead once it has been destroyed (by a destroy call or a scene
// unload), even if some shared owner keeps its memory for a moment longer.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {  // NOLINT: implicit on purpose, fields are assigned plain pointers
        if (target) ptr_ = std::static_pointer_cast<T>(target->SharedBase());
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr_(other.Weak()) {}

    bool Alive() const {
        auto p = ptr_.lock();
        return p && !p->IsDestroyed();
    }
    T* Get() const {
        auto p = ptr_.lock();
        return p && !p->IsDestroyed() ? p.get() : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Alive(); }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* o) const { return Get() == o; }
    void Reset() { ptr_.reset(); }
    const std::weak_ptr<T>& Weak() const { return ptr_; }

    template <class U>
    Ref<U> As() const {
        Ref<U> r;
        if (auto* p = dynamic_cast<U*>(Get())) r = Ref<U>(p);
        return r;
    }

  private:
    std::weak_ptr<T> ptr_;
};

}  // namespace engine
