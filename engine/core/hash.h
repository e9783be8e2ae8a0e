#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// FNV-1a: a quick 64-bit fingerprint of bytes, for telling changed data apart (not for
// anything an outsider can choose).
constexpr std::uint64_t kHashSeed = 1469598103934665603ull;

inline std::uint64_t HashBytes(std::uint64_t h, const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace engine
