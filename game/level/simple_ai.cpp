#include "game/level/simple_ai.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/nav/nav_agent.h"

namespace game {

void SimpleAI::Start() {
    _aiAgent = GetComponent<engine::NavMeshAgent>();
}

void SimpleAI::MoveNow() {
    engine::Log::Info("Moving Now");
    // Told before its own start (same step as the level appeared): fetch the agent now.
    if (!_aiAgent.Alive()) _aiAgent = GetComponent<engine::NavMeshAgent>();
    engine::NavMeshAgent* agent = _aiAgent.Get();
    engine::Object* goal = destination.Get();
    if (agent && goal) agent->SetDestination(goal->Position());
}

}  // namespace game
