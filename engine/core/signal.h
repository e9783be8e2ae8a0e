#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/ref.h"

namespace engine {

namespace signal_detail {

// One connected slot. Shared by the signal and the connection handles, so that a handle outlives
// its signal safely and a slot being run is not freed under itself.
struct SlotState {
    std::weak_ptr<const void> owner;           // the owner's life; unset for an unowned slot
    bool (*destroyed)(const void*) = nullptr;  // null for an unowned slot
    bool connected = true;

    bool Alive() const {
        if (!connected) return false;
        if (!destroyed) return true;
        const auto p = owner.lock();
        return p && !destroyed(p.get());
    }
};

// What can own a connection: an object or a component, anything a Ref can point at.
template <class T>
concept LifeOwner = requires(T& t) {
    t.SharedBase();
    { t.IsDestroyed() } -> std::convertible_to<bool>;
};

}  // namespace signal_detail

// A handle on one connection of a signal, for the disconnects that code makes on purpose.
// Copies name the same connection; dropping every handle keeps the connection.
class Connection {
  public:
    Connection() = default;

    void Disconnect() {
        if (auto s = state_.lock()) s->connected = false;
    }
    // False once disconnected, once the owner has died, or once the signal is gone.
    bool Connected() const {
        const auto s = state_.lock();
        return s && s->Alive();
    }

  private:
    template <class... A>
    friend class Signal;
    explicit Connection(std::weak_ptr<signal_detail::SlotState> s) : state_(std::move(s)) {}
    std::weak_ptr<signal_detail::SlotState> state_;
};

// An event that slots connect to. A slot connected with an owner (an object or a component)
// runs only while the owner lives and is dropped once it dies; nobody has to disconnect it.
// Slots run in the order connected. During an emission:
// - a slot connected by a slot waits for the next emission;
// - a slot disconnected, or whose owner dies, before its turn does not run;
// - the signal itself may be destroyed by a slot: the remaining slots do not run.
// Main thread only.
template <class... Args>
class Signal {
  public:
    using Slot = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;
    ~Signal() { DisconnectAll(); }

    // Connects slot for as long as owner lives. A dead or null owner connects nothing.
    template <class T>
    Connection Connect(const Ref<T>& owner, Slot slot) {
        if (!owner.Alive() || !slot) return {};
        auto s = std::make_shared<signal_detail::SlotState>();
        s->owner = owner.Weak();
        s->destroyed = [](const void* p) { return static_cast<const T*>(p)->IsDestroyed(); };
        return Add(std::move(s), std::move(slot));
    }
    template <signal_detail::LifeOwner T>
    Connection Connect(T& owner, Slot slot) {
        return Connect(Ref<T>(&owner), std::move(slot));
    }
    // Connects a slot that has no owner: it stays until disconnected or the signal goes. For
    // slots whose captures live as long as the signal (a widget's own parts, a test's locals).
    Connection Connect(Slot slot) {
        if (!slot) return {};
        return Add(std::make_shared<signal_detail::SlotState>(), std::move(slot));
    }

    void DisconnectAll() {
        if (!list_) return;
        for (const Entry& e : list_->entries)
            e.state->connected = false;
        if (list_->emitting == 0) list_->entries.clear();
    }

    // The connections whose slots would run now.
    std::size_t Count() const {
        std::size_t n = 0;
        if (list_) {
            for (const Entry& e : list_->entries)
                n += e.state->Alive() ? 1 : 0;
        }
        return n;
    }
    bool Empty() const { return Count() == 0; }

    void Emit(Args... args) const {
        if (!list_) return;
        // Held here: a slot may destroy the signal.
        const std::shared_ptr<List> list = list_;
        const std::size_t n = list->entries.size();
        ++list->emitting;
        for (std::size_t i = 0; i < n; ++i) {
            const Entry e = list->entries[i];  // a copy: slots may connect (the vector grows)
            if (e.state->Alive()) (*e.slot)(args...);
        }
        if (--list->emitting == 0) Prune(*list);
    }

  private:
    struct Entry {
        std::shared_ptr<signal_detail::SlotState> state;
        std::shared_ptr<const Slot> slot;
    };
    struct List {
        std::vector<Entry> entries;
        int emitting = 0;
    };

    static void Prune(List& list) {
        std::erase_if(list.entries, [](const Entry& e) { return !e.state->Alive(); });
    }

    Connection Add(std::shared_ptr<signal_detail::SlotState> s, Slot slot) {
        if (!list_) list_ = std::make_shared<List>();
        if (list_->emitting == 0) Prune(*list_);
        list_->entries.push_back({s, std::make_shared<const Slot>(std::move(slot))});
        return Connection(s);
    }

    std::shared_ptr<List> list_;
};

}  // namespace engine
