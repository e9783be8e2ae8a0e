#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/signal.h"

namespace engine {

// The actions a widget runs on an event, as two signals: the actions bound where the scene is
// laid out (layout actions) and those added by code at run time (code actions). Code that clears
// its own actions with RemoveAllListeners keeps the layout's. Invoke runs the layout actions, then
// the code actions, each in the order added, by the signal's rules: an action added by an action
// waits for the next invocation, one removed before its turn does not run, and once an action
// destroys the widget nothing more runs.
template <class... Args>
class UiEvent {
  public:
    using Action = std::function<void(Args...)>;

    UiEvent() : lists_(std::make_shared<Lists>()) {}
    UiEvent(const UiEvent&) = delete;
    UiEvent& operator=(const UiEvent&) = delete;
    ~UiEvent() {
        lists_->layout.DisconnectAll();
        lists_->code.DisconnectAll();
    }

    Connection AddLayoutListener(Action action) {
        return lists_->layout.Connect(std::move(action));
    }
    // An action that runs only while owner lives.
    template <signal_detail::LifeOwner T>
    Connection AddLayoutListener(T& owner, Action action) {
        return lists_->layout.Connect(owner, std::move(action));
    }
    void ClearLayoutListeners() { lists_->layout.DisconnectAll(); }

    // The returned handle removes this one action.
    Connection AddListener(Action action) { return lists_->code.Connect(std::move(action)); }
    template <signal_detail::LifeOwner T>
    Connection AddListener(T& owner, Action action) {
        return lists_->code.Connect(owner, std::move(action));
    }
    void RemoveAllListeners() { lists_->code.DisconnectAll(); }

    std::size_t LayoutListenerCount() const { return lists_->layout.Count(); }
    std::size_t ListenerCount() const { return lists_->code.Count(); }

    void Invoke(Args... args) const {
        // Held here: an action may destroy the widget, and with it this event.
        const std::shared_ptr<Lists> lists = lists_;
        lists->layout.Emit(args...);
        lists->code.Emit(args...);
    }

  private:
    struct Lists {
        Signal<Args...> layout;
        Signal<Args...> code;
    };
    std::shared_ptr<Lists> lists_;
};

}  // namespace engine
