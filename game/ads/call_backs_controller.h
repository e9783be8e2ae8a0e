#pragma once

#include <array>
#include <functional>
#include <initializer_list>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

// The reward router: when the player has earned the reward of a rewarded video, it calls the
// reward handlers of the scene controllers that take the facade's reward type. The controllers
// (the level controller, the menu) register a handler when they wake and remove it when they go,
// so that the router needs to know none of them.
class CallBacksController : public engine::Component {
  public:
    static engine::Ref<CallBacksController> instance;

    // One handler a slot, called in slot order: the level controller's before the menu's.
    enum class RewardSlot { Level = 0, Menu = 1, Count };

    void Start() override;
    void CallBackVideoWatched();

    // Puts `handler` in `slot` for the reward types given, replacing the slot's last handler;
    // it is called only while `owner` is alive.
    static void SetRewardHandler(RewardSlot slot, engine::Component& owner,
                                 std::initializer_list<int> rewardTypes,
                                 std::function<void()> handler);
    // Empties `slot` if `owner` holds it (a newer controller may have taken it already).
    static void ClearRewardHandler(RewardSlot slot, const engine::Component& owner);

    ENGINE_CALLABLE(CallBacksController, CallBackVideoWatched)

  private:
    struct Handler {
        engine::Ref<engine::Component> owner;
        unsigned rewardTypes = 0;  // bit n: reward type n
        std::function<void()> call;
    };
    static std::array<Handler, static_cast<int>(RewardSlot::Count)> handlers_;
};

}  // namespace game
