#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// The actions a widget runs on an event, in two lists: those bound where the scene is laid out
// (layout actions) and those added by code at run time (code actions). Code that clears its own
// actions with RemoveAllListeners keeps the layout's. Invoke runs the layout actions, then the
// code actions, each in the order added; lists changed by an action take effect from the next
// invocation.
template <class... Args>
class UiEvent {
  public:
    using Action = std::function<void(Args...)>;

    void AddLayoutListener(Action action) { layout_.push_back(std::move(action)); }
    void ClearLayoutListeners() { layout_.clear(); }

    // Returns an id for RemoveListener.
    int AddListener(Action action) {
        code_.push_back({nextId_, std::move(action)});
        return nextId_++;
    }
    void RemoveListener(int id) {
        std::erase_if(code_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { code_.clear(); }

    std::size_t LayoutListenerCount() const { return layout_.size(); }
    std::size_t ListenerCount() const { return code_.size(); }

    void Invoke(Args... args) const {
        // Copies: an action may add or remove actions, or clear this event.
        const auto layout = layout_;
        const auto code = code_;
        for (const auto& a : layout) {
            if (a) a(args...);
        }
        for (const auto& e : code) {
            if (e.action) e.action(args...);
        }
    }

  private:
    struct Entry {
        int id;
        Action action;
    };
    std::vector<Action> layout_;
    std::vector<Entry> code_;
    int nextId_ = 1;
};

}  // namespace engine
