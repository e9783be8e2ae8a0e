#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace sdk::adnet {

// An event of an ad: handlers subscribed by the game, raised by the network in the order they
// were added. A handler may subscribe or clear during a raise; that takes effect next time.
template <class... Args>
class AdEvent {
  public:
    using Handler = std::function<void(Args...)>;

    void Add(Handler handler) { handlers_.push_back(std::move(handler)); }
    void Clear() { handlers_.clear(); }
    std::size_t Count() const { return handlers_.size(); }

    void Raise(Args... args) const {
        const auto copy = handlers_;
        for (const auto& h : copy) {
            if (h) h(args...);
        }
    }

  private:
    std::vector<Handler> handlers_;
};

}  // namespace sdk::adnet
