// The stored form of a recorded run: header, then delta-coded float bit patterns.
#include "game/progress/run_record.h"

#include <array>
#include <climits>
#include <cmath>
#include <cstring>

#include "engine/core/compat.h"

namespace game {
namespace {

constexpr std::array<std::uint8_t, 4> kTag{'T', 'P', 'R', 'N'};
// EncodeRun writes this number only, while DecodeRun accepts both. A change to the byte layout
// needs a new number, or older records would be misread.
constexpr std::uint8_t kVersion = 2;
constexpr std::uint8_t kUnmarkedVersion = 1;  // as 2, without the level mark
// Channels() and FromChannels() must keep this same order, since the stored bytes carry no channel
// names.
constexpr int kChannels = 7;                  // position x, y, z; rotation w, x, y, z

// Float bit patterns mapped onto integers in the order of the values they stand for, so that a
// smoothly moving value gives small differences; -0 and +0 stay apart (the coding is exact).
std::int64_t Ordered(float f) {
    const auto u = engine::BitCast<std::uint32_t>(f);
    // Negative floats grow in bit pattern as they fall in value, so the magnitude is negated; the
    // extra -1 keeps -0 (-1) apart from +0 (0). 1.0f maps to 1065353216 and -1.0f to -1065353217.
    if (u & 0x8000'0000u) return -static_cast<std::int64_t>(u & 0x7fff'ffffu) - 1;
    return static_cast<std::int64_t>(u);
}

// Exact inverse of Ordered(). The input must fit in 32 signed bits, which DecodeRun checks before
// calling.
float FromOrdered(std::int64_t o) {
    const std::uint32_t u = o >= 0 ? static_cast<std::uint32_t>(o)
                                   : 0x8000'0000u | static_cast<std::uint32_t>(-(o + 1));
    return engine::BitCast<float>(u);
}

std::array<float, kChannels> Channels(const RunPose& p) {
    return {p.position.x, p.position.y, p.position.z, p.rotation.w,
            p.rotation.x, p.rotation.y, p.rotation.z};
}

RunPose FromChannels(const std::array<float, kChannels>& c) {
    RunPose p;
    p.position = {c[0], c[1], c[2]};
    p.rotation = engine::Quat(c[3], c[4], c[5], c[6]);
    return p;
}

// Writes seven bits per byte, lowest first, with the high bit set while more follow: 300 becomes
// 0xAC 0x02. Zero still takes one byte.
void PutVarint(std::vector<std::uint8_t>& out, std::uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(v | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(v));
}

// Interleaves the signs so that small values of either sign stay short as varints: 0, -1, 1, -2
// become 0, 1, 2, 3. The shift is done unsigned to avoid signed overflow.
std::uint64_t ZigZag(std::int64_t v) {
    return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}

std::int64_t UnZigZag(std::uint64_t v) {
    return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
}

// Reads the bytes front to back; the first fault sticks and names what was being read.
class Reader {
  public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool Varint(std::uint64_t& v, const char* what) {
        v = 0;
        // Shifts run from 0 to 63, so a number takes at most ten bytes; a tenth that still asks
        // for more is refused.
        for (int shift = 0; shift < 64; shift += 7) {
            if (at_ >= bytes_.size()) return Fail(std::string("truncated in ") + what);
            const std::uint8_t b = bytes_[at_++];
            v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return true;
        }
        return Fail(std::string("an overlong number in ") + what);
    }
    // A whole number from lo to hi.
    bool Int(int& v, std::int64_t lo, std::int64_t hi, const char* what, bool isSigned = false) {
        std::uint64_t raw = 0;
        if (!Varint(raw, what)) return false;
        // Compared while still unsigned, so a value too large for a signed 64-bit number is
        // refused before the conversion.
        if (!isSigned && raw > static_cast<std::uint64_t>(hi))
            return Fail(std::string(what) + " out of range");
        const std::int64_t n = isSigned ? UnZigZag(raw) : static_cast<std::int64_t>(raw);
        if (n < lo || n > hi) return Fail(std::string(what) + " out of range");
        // The caller's variable is written only on success; lo and hi must themselves fit in an
        // int for this cast to keep the value.
        v = static_cast<int>(n);
        return true;
    }
    bool Bytes(std::span<std::uint8_t> out, const char* what) {
        // Comparing with the bytes left cannot wrap, because the read position never passes the
        // end.
        if (bytes_.size() - at_ < out.size()) return Fail(std::string("truncated in ") + what);
        std::memcpy(out.data(), bytes_.data() + at_, out.size());
        at_ += out.size();
        return true;
    }
    bool AtEnd() const { return at_ == bytes_.size(); }
    // Returns false in every case, so a reading method can record the fault and give up in one
    // statement.
    bool Fail(std::string why) {
        if (error_.empty()) error_ = std::move(why);
        return false;
    }
    const std::string& Error() const { return error_; }

  private:
    // A view only: the caller's bytes must outlive the reader.
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
    std::string error_;
};

bool ReadLevelMark(Reader& in, std::uint64_t& mark) {
    std::array<std::uint8_t, 8> bytes{};
    if (!in.Bytes(bytes, "the level mark")) return false;
    mark = 0;
    // Assembled lowest byte first, as EncodeRun writes it, whatever the byte order of the machine.
    for (int i = 0; i < 8; ++i)
        mark |= std::uint64_t{bytes[i]} << (8 * i);
    return true;
}

}  // namespace

// Writes the fields in exactly the order DecodeRun reads them; the two must change together.
std::vector<std::uint8_t> EncodeRun(const RunRecord& run) {
    std::vector<std::uint8_t> out(kTag.begin(), kTag.end());
    out.reserve(32 + run.poses.size() * 16);
    out.push_back(kVersion);
    // Negative values are stored as 0. Cast unchanged, -1 would become a huge number that
    // DecodeRun refuses.
    for (const int n : {run.level, run.mode, run.carMode, run.vehicle})
        PutVarint(out, static_cast<std::uint64_t>(std::max(n, 0)));
    // The score alone among the header numbers may be negative, hence the zigzag form, which
    // DecodeRun matches with its signed flag.
    PutVarint(out, ZigZag(run.score));
    PutVarint(out, static_cast<std::uint64_t>(std::max(run.timeMs, 0)));
    PutVarint(out, static_cast<std::uint64_t>(std::max(run.stars, 0)));
    // The step is stored as its raw bits, so it comes back exactly.
    const auto step = engine::BitCast<std::uint32_t>(run.step);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(step >> (8 * i)));
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<std::uint8_t>(run.levelMark >> (8 * i)));
    PutVarint(out, run.poses.size());

    std::array<std::int64_t, kChannels> last{}, beforeLast{};
    for (std::size_t i = 0; i < run.poses.size(); ++i) {
        const auto c = Channels(run.poses[i]);
        for (int k = 0; k < kChannels; ++k) {
            const std::int64_t o = Ordered(c[k]);
            // Each channel is predicted to go on by its last change, and only the error is stored.
            // Ordered values 100, 110, 121 are predicted as 0, 100, 120, leaving 100, 10, 1, so
            // steady motion costs few bytes.
            const std::int64_t predicted = i == 0   ? 0
                                           : i == 1 ? last[k]
                                                    : 2 * last[k] - beforeLast[k];
            PutVarint(out, ZigZag(o - predicted));
            // The older value has to be saved before last is overwritten.
            beforeLast[k] = i == 0 ? o : last[k];
            last[k] = o;
        }
    }
    return out;
}

// Rebuilds a run, or returns nullopt at the first fault with its reason in error when one is
// given. On success error is left untouched.
std::optional<RunRecord> DecodeRun(std::span<const std::uint8_t> bytes, std::string* error) {
    Reader in(bytes);
    RunRecord run;
    const auto refuse = [&]() -> std::optional<RunRecord> {
        if (error) *error = in.Error();
        return std::nullopt;
    };
    std::array<std::uint8_t, 4> tag{};
    std::uint8_t version = 0;
    if (!in.Bytes(tag, "the tag")) return refuse();
    if (tag != kTag) {
        in.Fail("not a recorded run");
        return refuse();
    }
    if (!in.Bytes({&version, 1}, "the version")) return refuse();
    if (version != kVersion && version != kUnmarkedVersion) {
        in.Fail("unknown version " + std::to_string(version));
        return refuse();
    }
    std::array<std::uint8_t, 4> step{};
    // The chain stops at the first failure, so no later field is read from a wrong position.
    if (!in.Int(run.level, 0, 100'000, "the level") || !in.Int(run.mode, 0, 100, "the mode") ||
        !in.Int(run.carMode, 0, 100, "the car mode") ||
        !in.Int(run.vehicle, 0, 100'000, "the vehicle") ||
        !in.Int(run.score, INT_MIN, INT_MAX, "the score", true) ||
        !in.Int(run.timeMs, 0, INT_MAX, "the time") ||
        !in.Int(run.stars, 0, kMaxRunStars, "the stars") || !in.Bytes(step, "the step")) {
        return refuse();
    }
    run.step = engine::BitCast<float>(
        static_cast<std::uint32_t>(step[0] | step[1] << 8 | step[2] << 16 | step[3] << 24));
    // Accepts steps above 0 and up to 1; NaN and the infinities are caught by the first test.
    if (!std::isfinite(run.step) || run.step <= 0 || run.step > 1) {
        in.Fail("the step out of range");
        return refuse();
    }
    // A version 1 record has no mark: levelMark keeps its initial value and the pose count follows
    // directly.
    if (version == kVersion && !ReadLevelMark(in, run.levelMark)) return refuse();
    int count = 0;
    // The count is bounded before reserve() uses it, so a damaged number cannot demand an enormous
    // allocation.
    if (!in.Int(count, 0, static_cast<std::int64_t>(kMaxRunSteps), "the pose count"))
        return refuse();

    run.poses.reserve(static_cast<std::size_t>(count));
    std::array<std::int64_t, kChannels> last{}, beforeLast{};
    for (int i = 0; i < count; ++i) {
        std::array<float, kChannels> c{};
        for (int k = 0; k < kChannels; ++k) {
            std::uint64_t raw = 0;
            if (!in.Varint(raw, "a pose")) return refuse();
            const std::int64_t residual = UnZigZag(raw);
            // Anything beyond this cannot come from two valid neighbours.
            if (residual > (std::int64_t{1} << 36) || residual < -(std::int64_t{1} << 36)) {
                in.Fail("a pose out of range");
                return refuse();
            }
            const std::int64_t predicted = i == 0   ? 0
                                           : i == 1 ? last[k]
                                                    : 2 * last[k] - beforeLast[k];
            // Earlier values fit in 32 bits, so a prediction stays within 3 * 2^31 and, with the
            // residual held to 2^36, this sum cannot overflow.
            const std::int64_t o = predicted + residual;
            if (o < INT32_MIN || o > INT32_MAX) {
                in.Fail("a pose out of range");
                return refuse();
            }
            c[k] = FromOrdered(o);
            // Infinities and NaNs have bit patterns inside the 32-bit range, so the range test
            // above does not catch them.
            if (!std::isfinite(c[k])) {
                in.Fail("a pose that is not finite at step " + std::to_string(i));
                return refuse();
            }
            // Must follow the same recurrence as EncodeRun; a difference here would shift every
            // later pose.
            beforeLast[k] = i == 0 ? o : last[k];
            last[k] = o;
        }
        run.poses.push_back(FromChannels(c));
    }
    // Leftover bytes mean the count and the data disagree, so the whole record is refused.
    if (!in.AtEnd()) {
        in.Fail("bytes after the last pose");
        return refuse();
    }
    return run;
}

}  // namespace game
