#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "content/ground_material.h"
#include "engine/core/math.h"
#include "engine/render/instanced_meshes.h"
#include "engine/ui/color.h"

namespace game {

// How dark a tyre's mark is on a material when it is laid (its opacity, 0: none), from how far
// the tyre slides (0 gripping to 1 sliding): soft ground keeps every pass, grass a faint one,
// tarmac only a skid.
float MarkStrength(GroundMaterial m, float slip);
// The colour of a mark on a material: the ground pressed darker (opaque; the strength above is
// its opacity).
engine::Color MarkColour(GroundMaterial m);

// One strip of a mark between two points of a wheel's path on the ground, lifted off it along
// the ground's normal so that it lies over what is drawn there.
struct TyreMark {
    engine::Vec3 from{0}, to{0};
    engine::Vec3 normal{0, 1, 0};
    float width = 0.2f;
    engine::Color colour = engine::Color::black;  // alpha: the strength when laid
    double born = 0;                              // game seconds
    // The copy that draws it, worked out when the ring takes it.
    engine::InstancedMeshes::Copy place;
};

// The flat copy that draws a mark (a unit plane turned along it and stretched over it).
engine::InstancedMeshes::Copy MarkCopy(const TyreMark& mark);

// How strong a mark of that age still shows, 1 to 0: whole for a while, then fading away.
float MarkFade(float age);
inline constexpr float kMarkWhole = 20;  // seconds at full strength
inline constexpr float kMarkLife = 60;   // seconds until it has faded away

// The marks of a level, a fixed number at most: a new one takes the oldest one's place once
// it is full, so the memory they take never grows.
class TyreMarkRing {
  public:
    explicit TyreMarkRing(std::size_t capacity);

    // Takes the mark with its copy worked out.
    void Add(const TyreMark& mark);
    void Clear();
    // Drops the marks laid before `before` (they are the oldest).
    void ForgetBefore(double before);

    std::size_t Size() const { return count_; }
    std::size_t Capacity() const { return capacity_; }
    // Oldest first.
    const TyreMark& operator[](std::size_t i) const;

  private:
    std::size_t capacity_;
    std::vector<TyreMark> slots_;  // filled up to the capacity as marks come
    std::size_t oldest_ = 0, count_ = 0;
};

// Cuts one wheel's path into marks: a mark ends where the path bends (up, down or aside) by
// more than a few degrees or grows long, so that the strips follow the ground and the turns
// with few pieces. A wheel in the air, on ground that keeps no mark or moved too far in one
// step (placed somewhere else) starts a new strip.
class WheelTrail {
  public:
    static constexpr float kMinLength = 0.3f;  // metres
    static constexpr float kMaxLength = 1.2f;
    static constexpr float kBend = 3.0f;    // degrees
    static constexpr float kJump = 3.0f;    // metres in one step: placed elsewhere
    static constexpr float kLift = 0.035f;  // metres above the contact

    // The wheel's contact this step and the mark its ground takes there (colour with the
    // strength as alpha; alpha 0 or no contact: none); a finished mark when there is one.
    std::optional<TyreMark> Step(bool grounded, engine::Vec3 point, engine::Vec3 normal,
                                 engine::Color mark, float width, double now);
    void Break() { open_ = false; }

  private:
    bool open_ = false;
    engine::Vec3 start_{0}, last_{0}, normal_{0, 1, 0};
    std::optional<engine::Vec3> lastDirection_;  // the strip before's, or the first piece's
    bool firstPiece_ = false;                    // lastDirection_ is the first piece's
    engine::Color strongest_ = engine::Color::clear;
};

}  // namespace game
