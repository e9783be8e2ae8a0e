#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Object;
}

namespace game {

// A pressure button: any collider inside presses it ("AnimateIn" on `messageTo`, with the
// "ButtonIn" sound); any collider leaving releases it ("AnimateOut", "ButtonOut").
class ButtonController : public engine::Component {
  public:
    engine::Ref<engine::Object> messageTo;
    engine::Ref<engine::Object> soundObj;
    bool isStay = false;

    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

  private:
    void Send(const char* method, const char* sound);
};

}  // namespace game
