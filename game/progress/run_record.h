#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace game {

// The player vehicle's pose after one fixed step, exactly as the simulation left it.
struct RunPose {
    engine::Vec3 position{0};
    engine::Quat rotation{1, 0, 0, 0};
};

// One completed run of a level: who drove it, how it scored, and the pose at every fixed step
// from the countdown's start to the completion. Playing the poses back reproduces the run bit
// for bit, so the same record serves the ghost and the replay.
struct RunRecord {
    int level = 0;
    int mode = 1;     // the mode the level was played in (its records are kept per mode)
    int carMode = 1;  // the vehicle set: 1 rally, 2 retro
    int vehicle = 1;  // the vehicle number in that set
    int score = 0;
    int timeMs = 0;  // from the countdown's start to the completion
    int stars = 0;
    float step = 0.02f;  // seconds between poses
    // The fingerprint of the level file the run was driven on (LevelData::contentMark); 0 on
    // a run stored before runs were marked.
    std::uint64_t levelMark = 0;
    std::vector<RunPose> poses;
};

// A run longer than this many steps (eight minutes of fixed steps: the longest level time with
// continues) is not kept, so that no record outgrows a few hundred kilobytes.
inline constexpr std::size_t kMaxRunSteps = 24'000;

// The most stars a completion can have: the three a level starts with and every star picked up.
inline constexpr int kMaxRunStars = 1000;

// No stored run of this format is longer: a header of at most 64 bytes, then at most seven
// varints of six bytes a pose. A stored blob larger than this is not a run, and is not read.
inline constexpr std::size_t kMaxRunBytes = 64 + kMaxRunSteps * 7 * 6;

// The stored form: a small header (with the level's mark since version 2), then each pose's seven
// floats as their bit patterns, predicted from the two poses before (constant velocity) with the
// difference zigzag- and varint-coded. Lossless: decoding gives back the very bits that were
// encoded. A still vehicle costs seven bytes a step, a moving one about fifteen.
std::vector<std::uint8_t> EncodeRun(const RunRecord& run);

// Refuses (nullopt, with `error` saying why) anything that is not a whole record of this
// format or of version 1 (read with no level mark): a wrong tag or version, a truncated or overlong
// body, more than kMaxRunSteps poses, numbers out of range, or a pose that is not finite.
std::optional<RunRecord> DecodeRun(std::span<const std::uint8_t> bytes,
                                   std::string* error = nullptr);

}  // namespace game
