#include "app/resident_code.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <string_view>

namespace app {
namespace {

constexpr std::uint64_t kPresent = 1ull << 63;
constexpr std::uint64_t kSwapped = 1ull << 62;
constexpr std::uint64_t kFileOrShared = 1ull << 61;

std::size_t Number(std::string_view digits, int base) {
    const std::size_t first = digits.find_first_not_of(' ');
    std::size_t n = 0;
    if (first != std::string_view::npos)
        std::from_chars(digits.data() + first, digits.data() + digits.size(), n, base);
    return n;
}

// Whether any page of the mapping is the process's own copy; also when its entries cannot be
// read, so that nothing is handed back on a guess.
bool HoldsOwnCopies(int pagemap, const Mapping& m) {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    std::uint64_t entries[512];
    for (std::size_t at = m.start / page; at < m.end / page;) {
        const std::size_t count = std::min<std::size_t>(512, m.end / page - at);
        const auto bytes = static_cast<ssize_t>(count * sizeof entries[0]);
        if (pread(pagemap, entries, static_cast<std::size_t>(bytes),
                  static_cast<off_t>(at * sizeof entries[0])) != bytes)
            return true;
        if (std::any_of(entries, entries + count, PageIsOwnCopy)) return true;
        at += count;
    }
    return false;
}

}  // namespace

std::vector<Mapping> ParseMappings(std::istream& maps) {
    std::vector<Mapping> list;
    std::string line;
    while (std::getline(maps, line)) {
        // "start-end perms offset device inode   path"
        const std::string_view l(line);
        const std::size_t dash = l.find('-');
        const std::size_t space = l.find(' ');
        if (dash == std::string_view::npos || space == std::string_view::npos || dash > space ||
            l.size() < space + 5)
            continue;
        Mapping m;
        m.start = Number(l.substr(0, dash), 16);
        m.end = Number(l.substr(dash + 1, space - dash - 1), 16);
        m.writable = l[space + 2] == 'w';
        std::string_view tail = l.substr(space + 5);
        for (int field = 0; field < 4; ++field) {  // past the offset, the device and the inode
            tail.remove_prefix(std::min(tail.find_first_not_of(' '), tail.size()));
            if (field < 3) tail.remove_prefix(std::min(tail.find(' '), tail.size()));
        }
        m.path = std::string(tail);
        list.push_back(std::move(m));
    }
    return list;
}

bool IsUnwritableFile(const Mapping& m) {
    const auto startsWith = [&m](const char* prefix) { return m.path.rfind(prefix, 0) == 0; };
    return !m.writable && m.end > m.start && startsWith("/") && !startsWith("/dev/") &&
           !startsWith("/SYSV") && m.path.find(" (deleted)") == std::string::npos;
}

bool PageIsOwnCopy(std::uint64_t entry) {
    return (entry & kSwapped) || ((entry & kPresent) && !(entry & kFileOrShared));
}

std::size_t DropUnwrittenFilePages() {
#if !defined(__linux__) || defined(__EMSCRIPTEN__)
    return 0;
#else
    // The maps and the pages' entries, not smaps: its figures for each of the thousands of
    // mappings a software rasteriser makes took milliseconds to write out.
    std::ifstream maps("/proc/self/maps");
    const int pagemap = open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
    std::size_t kb = 0;
    if (maps && pagemap >= 0) {
        for (const Mapping& m : ParseMappings(maps)) {
            if (!IsUnwritableFile(m) || HoldsOwnCopies(pagemap, m)) continue;
            if (madvise(reinterpret_cast<void*>(m.start), m.end - m.start, MADV_DONTNEED) == 0)
                kb += (m.end - m.start) / 1024;
        }
    }
    if (pagemap >= 0) close(pagemap);
    return kb;
#endif
}

}  // namespace app
