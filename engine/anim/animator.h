#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class Object;

// What a state holds its target at: a local position, local rotation (Euler degrees) and local
// scale. A state may add a looping pulse of the scale on top (a button that breathes).
struct AnimPose {
    Vec3 localPosition{0};
    Vec3 localEuler{0};
    Vec3 localScale{1};
};

struct AnimState {
    std::string name;
    AnimPose pose;
    float blendTime = 0.5f;  // seconds from the previous pose to this one (smoothstep)
    float pulseAmount = 0;   // extra scale at the peak of the pulse, 0 for none
    float pulsePeriod = 1;   // seconds per pulse
};

// A condition on a parameter; integer parameters compare as numbers too.
struct AnimCondition {
    enum class Op { Equals, NotEquals, Greater, Less };
    std::string parameter;
    Op op = Op::Equals;
    float value = 0;
};

// A transition fires when all its conditions hold; from -1 means from any other state.
struct AnimTransition {
    int from = -1;
    int to = 0;
    std::vector<AnimCondition> conditions;
};

// The shared description of a state machine: states (the first is the entry state),
// transitions checked in order, and the parameters with their starting values.
struct AnimatorController {
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;
    std::map<std::string, int, std::less<>> ints;
    std::map<std::string, float, std::less<>> floats;

    int StateIndex(std::string_view name) const;
};

// An animation state machine with integer and float parameters. Every frame (game time, so it
// holds while paused) it takes the first transition whose conditions hold and blends its target
// towards the current state's pose. Disabling the component freezes the target where it is.
// The parameters and the entry state come from the controller when it is first used (so a
// controller set after the component was created still counts), and again whenever another
// controller is set.
class Animator : public Component {
  public:
    std::shared_ptr<const AnimatorController> controller;
    Ref<Object> target;  // the object the poses move; its own object when unset
    float speed = 1;

    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name);
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name);
    bool HasParameter(std::string_view name);

    int CurrentStateIndex() {
        Bind();
        return state_;
    }
    std::string CurrentStateName();
    bool IsInTransition() const { return blend_ < 1; }

    void Awake() override;
    void Update() override;
    // Runs the machine by dt seconds at once (Update does this with the frame time).
    void Advance(float dt);

  private:
    // Takes parameters and the entry state from the controller if it is new.
    void Bind();
    Object& Target();
    void Enter(int state);
    bool Holds(const AnimCondition& c) const;
    void ApplyPose(float dt);

    std::map<std::string, int, std::less<>> ints_;
    std::map<std::string, float, std::less<>> floats_;
    int state_ = -1;
    float blend_ = 1;
    float time_ = 0;  // seconds in the current state
    AnimPose from_;
    const AnimatorController* bound_ = nullptr;
    AnimPose current_;  // the pose last written
    bool written_ = false;
    std::uint32_t writtenVersion_ = 0;  // the target's transform version after that write
};

}  // namespace engine
