/*
 * Turns piece shapes into rail poses and links pieces into courses. A pose is worked out in the
 * piece's own frame, starting at its origin and heading +Z, and then moved by the pose of the
 * piece's object, so moving the object moves its rail. Courses are chains of nextTrack links,
 * which may end or run back into themselves, so walking one needs a check for repeats.
 */
#include "sdk/track/track_piece.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/object.h"

namespace sdk::track {

using engine::Quat;
using engine::Vec3;

TrackPose LocalPoseAt(const PieceShape& shape, float s) {
    // Keeps the slope formulas from dividing by zero.
    const float len = std::max(shape.length, 1e-3f);
    s = std::clamp(s, 0.0f, len);
    switch (shape.kind) {
        case PieceKind::CurveLeft:
        case PieceKind::CurveRight: {
            const float r = std::max(shape.radius, 0.1f);
            const float a = s / r;
            // Heading 0 is +Z; a right turn heads towards +X.
            const float side = shape.kind == PieceKind::CurveRight ? 1.0f : -1.0f;
            // A point on a circle after the angle s / r: a right curve of radius 10 at s = 15.7
            // has turned 90 degrees and stands at x = 10, z = 10.
            const Vec3 p{side * r * (1 - std::cos(a)), 0, r * std::sin(a)};
            return {p, glm::angleAxis(side * a, Vec3(0, 1, 0))};
        }
        case PieceKind::SlopeUp:
        case PieceKind::SlopeDown: {
            const float h = shape.kind == PieceKind::SlopeUp ? shape.rise : -shape.rise;
            const float t = s / len;
            // The gradient is zero at both ends, so slopes join level pieces without a kink. A
            // rise of 2 over 10 m is at height 1 halfway, with gradient 0.3, about 17 degrees.
            const float y = h * t * t * (3 - 2 * t);
            const float dy = h * 6 * t * (1 - t) / len;
            // Pitching the nose up turns +Z towards +Y: a negative turn about +X.
            return {{0, y, s}, glm::angleAxis(-std::atan(dy), Vec3(1, 0, 0))};
        }
        case PieceKind::Straight:
            break;
    }
    return {{0, 0, s}, Quat(1, 0, 0, 0)};
}

// Radians per metre of track; the radius floor must match the one in LocalPoseAt.
float TurnRate(const PieceShape& shape) {
    if (shape.kind == PieceKind::CurveLeft || shape.kind == PieceKind::CurveRight) {
        return 1.0f / std::max(shape.radius, 0.1f);
    }
    return 0;
}

TrackPose TrackPiece::StartPose() const {
    const engine::Object& o = GetObject();
    return {o.Position(), glm::normalize(o.Rotation())};
}

TrackPose TrackPiece::PoseAt(float s) const {
    const TrackPose start = StartPose();
    const TrackPose local = LocalPoseAt(shape, s);
    return {start.position + start.rotation * local.position,
            glm::normalize(start.rotation * local.rotation)};
}

std::vector<TrackPiece*> CoursePieces(TrackPiece* first) {
    std::vector<TrackPiece*> pieces;
    for (TrackPiece* p = first; p; p = p->nextTrack.Get()) {
        if (std::find(pieces.begin(), pieces.end(), p) != pieces.end()) break;
        pieces.push_back(p);
    }
    return pieces;
}

bool IsLoop(TrackPiece* first) {
    const std::vector<TrackPiece*> pieces = CoursePieces(first);
    // True only if the last piece leads back to the first; a chain that rejoins itself further
    // along is not a loop.
    return !pieces.empty() && pieces.back()->nextTrack.Get() == first;
}

std::vector<TrackPiece*> LayCourse(engine::Object* parent, const TrackPose& start,
                                   const std::vector<PieceShape>& shapes, bool loop) {
    std::vector<TrackPiece*> pieces;
    TrackPose at = start;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        engine::Object& o = engine::Object::Create("Piece " + std::to_string(i + 1), parent);
        o.SetPosition(at.position);
        o.SetRotation(at.rotation);
        auto& piece = o.AddComponent<TrackPiece>();
        piece.shape = shapes[i];
        if (!pieces.empty()) pieces.back()->nextTrack = &piece;
        pieces.push_back(&piece);
        // The next piece starts where this one ends, so its pose and shape are set before this.
        at = piece.EndPose();
    }
    // This only links the ends; the shapes themselves must lead back to the start, or the cart
    // jumps across the gap.
    if (loop && !pieces.empty()) pieces.back()->nextTrack = pieces.front();
    return pieces;
}

}  // namespace sdk::track
