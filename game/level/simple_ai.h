#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Object;
class NavMeshAgent;
}  // namespace engine

namespace game {

// A scripted mover: told "MoveNow", it hands its navigation agent the current world position
// of `destination`, and the agent drives there.
class SimpleAI : public engine::Component {
  public:
    engine::Ref<engine::NavMeshAgent> _aiAgent;
    engine::Ref<engine::Object> destination;

    void Start() override;
    void MoveNow();

    ENGINE_CALLABLE(SimpleAI, MoveNow)
};

}  // namespace game
