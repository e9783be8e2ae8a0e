#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class Object;
}

namespace sdk::track {

enum class PieceKind { Straight, CurveLeft, CurveRight, SlopeUp, SlopeDown };

// A place on a track: the rail's centre line and the direction along it (forward is +Z of the
// rotation, up is +Y).
struct TrackPose {
    engine::Vec3 position{0};
    engine::Quat rotation{1, 0, 0, 0};
};

// The shape of one piece, in metres. A curve is an arc of `radius` whose arc length is
// `length`; a slope climbs (or drops) `rise` metres over `length` metres ahead, eased in and out
// so that it meets level track at both ends without a kink.
struct PieceShape {
    PieceKind kind = PieceKind::Straight;
    float length = 10;
    float radius = 12;  // curves only
    float rise = 2;     // slopes only; always a height above 0, the kind gives the direction
};

// The pose at distance s (0 to length) from the start, in the piece's own frame.
TrackPose LocalPoseAt(const PieceShape& shape, float s);
// How sharply the piece turns at s: 1 / radius on a curve, 0 elsewhere (1 per metre).
float TurnRate(const PieceShape& shape);

// One piece of track. Its object's world pose is the piece's absolute start pose; pieces are
// chained by `nextTrack` into an open course (the last has no next piece) or a closed loop.
// A cart on the piece speeds up towards the motor target and brakes down to the brake target.
class TrackPiece : public engine::Component {
  public:
    PieceShape shape;
    engine::Ref<TrackPiece> nextTrack;
    float motorTargetSpeed = 0;  // m/s
    float brakeTargetSpeed = 0;  // m/s

    float Length() const { return shape.length; }
    TrackPose StartPose() const;
    // The absolute pose at distance s from the start (clamped to the piece).
    TrackPose PoseAt(float s) const;
    TrackPose EndPose() const { return PoseAt(shape.length); }
};

// The pieces of a course: the first piece, then each piece's next one, up to a piece without a
// next piece or up to the piece whose next is the first again (a loop). A broken chain that
// runs into itself elsewhere stops before the repeat.
std::vector<TrackPiece*> CoursePieces(TrackPiece* first);
bool IsLoop(TrackPiece* first);

// Lays out a course: one object per shape under `parent`, each started where the one before
// ends, linked in order; `loop` links the last back to the first. Returns the pieces in order.
std::vector<TrackPiece*> LayCourse(engine::Object* parent, const TrackPose& start,
                                   const std::vector<PieceShape>& shapes, bool loop);

}  // namespace sdk::track
