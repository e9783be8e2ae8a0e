#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "sdk/track/track_piece.h"

namespace engine {
class Animator;
class Collider;
class Object;
class Engine;
class Rigidbody;
}  // namespace engine

namespace sdk::track {

// How a cart moves, with units.
struct CartSettings {
    float acceleration = 2.0f;  // m/s^2 towards a higher motor target
    float braking = 3.0f;       // m/s^2 down to a lower brake target, and before a buffer stop
    float topSpeed = 20;        // m/s, whatever the pieces ask
    // Sideways acceleration (m/s^2) the deck holds a rider against; a faster curve throws it.
    float grip = 6.5f;
    // The deck a rider stands on, centred above the rail: width, height of the space above it
    // where riders count, and length (metres); `deckHeight` is the deck's top above the rail.
    engine::Vec3 riderSpace{3.4f, 3.0f, 7.5f};
    float deckHeight = 0.9f;
    float wheelReferenceSpeed = 8;  // m/s at which a computer-driven cart's wheels run at 1.5
};

// A cart that follows track pieces: its object's pose is the rail pose at its distance along the
// current piece, moved once per physics step; its kinematic rigid body follows. The brake holds
// it at most at the piece's brake target, the motor drives it up to the lower of the two targets.
// At the end of an open course it brakes for the buffer and stops there.
//
// It is a moving platform: dynamic bodies standing in the space above its deck move with it
// (position, turn and the turn of their velocity), so a vehicle parked on it rides along and can
// drive on and off at a stop. In a curve taken faster than the deck's grip allows, riders are let
// go with the deck's own velocity and fly on outwards.
//
// A cart whose object is placed by other code (a teleport) starts from rest at its current
// piece's start, and takes its riders along.
class Cart : public engine::Component {
  public:
    CartSettings settings;
    bool computerDriven = false;  // driven on its own, not chosen by the player's controls
    engine::Ref<engine::Animator> wheelAnim;  // float "Speed" follows a computer-driven cart

    TrackPiece* CurrentTrack() const { return track_.Get(); }
    // The cart goes on from the start of that piece (its speed is kept).
    void SetCurrentTrack(TrackPiece* piece);
    float Distance() const { return distance_; }  // metres along the current piece
    float Speed() const { return speed_; }        // m/s along the track
    engine::Rigidbody& Body() const;
    // The rail pose the cart stands at.
    TrackPose Pose() const;
    // Riders carried in the last physics step.
    std::size_t RiderCount() const { return riders_.size(); }
    bool Carries(const engine::Rigidbody& body) const;

    // Every cart of the scene.
    static std::vector<Cart*> FindAll(const engine::Engine& engine);

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnTriggerStay(engine::Collider& other) override;

  private:
    void Advance(float dt);
    float RemainingToBuffer() const;  // metres to the end of an open course; large on a loop
    void Place(const TrackPose& pose);
    void Carry(const TrackPose& from, const TrackPose& to,
               const std::vector<engine::Ref<engine::Rigidbody>>& who);
    void Throw(engine::Vec3 deckVelocity);

    engine::Ref<TrackPiece> track_;
    float distance_ = 0;
    float speed_ = 0;
    TrackPose written_;  // the pose the cart last gave its object
    bool placed_ = false;
    std::vector<engine::Ref<engine::Rigidbody>> seen_;    // in the rider space this step
    std::vector<engine::Ref<engine::Rigidbody>> riders_;  // carried last step
    std::vector<engine::Ref<engine::Rigidbody>> thrown_;  // let go; not carried until they leave
};

// Gives a cart object what it rides with: a kinematic rigid body, a solid "Deck" of `deckSize`
// (width, thickness, length, metres) whose top is `settings.deckHeight` above the rail, and the
// "RiderSpace" trigger above it.
void BuildCartBody(engine::Object& cart, const CartSettings& settings, engine::Vec3 deckSize);

// Turns the wheel objects of a cart at the rate its animation state machine asks for: its float
// parameter "Speed" times `turnsPerSecond` turns a second.
class WheelSpin : public engine::Component {
  public:
    engine::Ref<engine::Animator> animator;
    std::vector<engine::Ref<engine::Object>> wheels;
    float turnsPerSecond = 1.2f;

    float Angle() const { return angle_; }  // degrees turned so far
    void Update() override;

  private:
    float angle_ = 0;
};

}  // namespace sdk::track
