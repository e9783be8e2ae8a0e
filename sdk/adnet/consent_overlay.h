#pragma once

#include <functional>
#include <string>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/color.h"
#include "sdk/adnet/consent.h"

namespace engine {
class Object;
}

namespace sdk::adnet {

// How the consent form looks, so that an app can dress it in its own style: the pictures by
// sprite name (empty: plain rectangles) and the colours. The texts, the buttons' names and what
// they do stay the network's.
struct ConsentLook {
    std::string panelSprite, titleBandSprite, acceptSprite, rejectSprite;
    engine::Color shade{0, 0, 0, 0.7f};
    engine::Color panel{0.97f, 0.97f, 0.97f, 1};
    engine::Color titleBand{0, 0, 0, 0};  // behind the title; clear: none
    engine::Color title{0.12f, 0.12f, 0.12f, 1};
    engine::Color text{0.12f, 0.12f, 0.12f, 1};
    engine::Color accept{0.30f, 0.60f, 0.95f, 1};
    engine::Color acceptText{0.1f, 0.1f, 0.1f, 1};
    engine::Color reject{0.85f, 0.85f, 0.85f, 1};
    engine::Color rejectText{0.1f, 0.1f, 0.1f, 1};
    engine::Vec2 panelSize{620, 320};
    // Where the panel stands on the layer: its anchor (and pivot), fractions of the layer, and
    // its offset from there, in layer units.
    engine::Vec2 panelAnchor{0.5f, 0.5f};
    engine::Vec2 panelOffset{0, 0};
    int titleSize = 26, textSize = 16, buttonTextSize = 18;
    bool bold = false;
};

// The consent form on screen: a message with two answers, "ConsentAccept" and "ConsentReject".
// Either answer dismisses it; the runtime records the consent as obtained.
class ConsentOverlay {
  public:
    static constexpr int kSortOrder = 1100;

    // The look of the forms opened from now on (the network's plain one until an app sets it).
    static void SetLook(const ConsentLook& look);
    static const ConsentLook& Look();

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
