#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Object;
}

namespace game {

// A trigger that sends movers on their way: a collider whose object name contains "colBody"
// calls "MoveNow" on each of `objToMove`, in order, on every entry.
class TriggerMoveAI : public engine::Component {
  public:
    std::vector<engine::Ref<engine::Object>> objToMove;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
