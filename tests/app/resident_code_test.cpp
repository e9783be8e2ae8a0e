#include "app/resident_code.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace app {
namespace {

TEST(ResidentCode, OnlyFilesTheProcessCannotWriteAreCandidates) {
    // A few mappings as the kernel lists them: a library's code, its relocated data (made
    // read-only after), a writable segment, the heap, shared memory, anonymous code, a deleted
    // file and a device.
    std::istringstream in(
        "7f0000001000-7f0000005000 r-xp 00001000 08:01 100     /usr/lib/libx.so.1\n"
        "7f0000005000-7f0000006000 r--p 00005000 08:01 100     /usr/lib/libx.so.1\n"
        "7f0000006000-7f0000007000 rw-p 00006000 08:01 100     /usr/lib/libx.so.1\n"
        "55aa00000000-55aa00100000 rw-p 00000000 00:00 0       [heap]\n"
        "7f1000000000-7f1000384000 r--s 00000000 00:01 7       /SYSV00000000 (deleted)\n"
        "7f2000000000-7f2000001000 r-xp 00000000 00:00 0 \n"
        "7f3000000000-7f3000002000 r-xp 00000000 08:01 200     /tmp/old build/app (deleted)\n"
        "7f4000000000-7f4000001000 r--s 00000000 00:05 300     /dev/dri/card0\n");
    const std::vector<Mapping> maps = ParseMappings(in);
    ASSERT_EQ(maps.size(), 8u);
    EXPECT_EQ(maps[0].start, 0x7f0000001000u);
    EXPECT_EQ(maps[0].end, 0x7f0000005000u);
    EXPECT_EQ(maps[0].path, "/usr/lib/libx.so.1");
    EXPECT_EQ(maps[6].path, "/tmp/old build/app (deleted)");
    // The relocated segment is a candidate by its listing: its pages' entries tell it apart.
    const bool candidate[] = {true, true, false, false, false, false, false, false};
    for (std::size_t i = 0; i < maps.size(); ++i) {
        SCOPED_TRACE(maps[i].path);
        EXPECT_EQ(IsUnwritableFile(maps[i]), candidate[i]);
    }
}

TEST(ResidentCode, OwnCopiesAreKeptByTheirPageEntries) {
    struct Case {
        const char* name;
        std::uint64_t entry;
        bool own;
    };
    constexpr std::uint64_t present = 1ull << 63, swapped = 1ull << 62, file = 1ull << 61;
    const Case cases[] = {
        {"the file's page as read", present | file | 0x1234, false},
        {"not touched", 0, false},
        {"written after it was mapped", present | 0x1234, true},
        {"written and swapped out", swapped | 0x55, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PageIsOwnCopy(c.entry), c.own);
    }
}

TEST(ResidentCode, TheProgramRunsOnAfterItsPagesAreHandedBack) {
    EXPECT_GT(DropUnwrittenFilePages(), 0u);
    // Code, virtual calls through relocated tables and the libraries' data all still work.
    std::function<int(int)> twice = [](int x) { return 2 * x; };
    std::ostringstream out;
    out << twice(21) << std::string(3, '!');
    EXPECT_EQ(out.str(), "42!!!");
    auto shared = std::make_shared<std::string>("still here");
    EXPECT_EQ(*shared, "still here");
}

}  // namespace
}  // namespace app
