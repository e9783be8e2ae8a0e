#pragma once

#include <functional>

#include "engine/core/ref.h"
#include "sdk/adnet/consent.h"

namespace engine {
class Object;
}

namespace sdk::adnet {

// The consent form on screen: a message with two answers, "ConsentAccept" and "ConsentReject".
// Either answer dismisses it; the runtime records the consent as obtained.
class ConsentOverlay {
  public:
    static constexpr int kSortOrder = 1100;

    ConsentOverlay(std::function<void(const FormError*)> dismissed, double now);
    ~ConsentOverlay();  // removes the form
    ConsentOverlay(const ConsentOverlay&) = delete;
    ConsentOverlay& operator=(const ConsentOverlay&) = delete;

    double OpenedAt() const { return openedAt_; }
    std::function<void(const FormError*)> TakeDismissed() { return std::move(dismissed_); }

  private:
    std::function<void(const FormError*)> dismissed_;
    double openedAt_;
    engine::Ref<engine::Object> root_;
};

}  // namespace sdk::adnet
