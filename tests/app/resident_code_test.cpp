#include "app/resident_code.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace app {
namespace {

// A few mappings as the kernel lists them: a library's header, code and relocated data, a
// writable segment, the heap, shared memory and a deleted file.
constexpr const char* kSmaps =
    "7f0000000000-7f0000001000 r--p 00000000 08:01 100 /usr/lib/libx.so.1\n"
    "Size:                  4 kB\n"
    "Rss:                   4 kB\n"
    "Anonymous:             0 kB\n"
    "VmFlags: rd mr mw me\n"
    "7f0000001000-7f0000005000 r-xp 00001000 08:01 100 /usr/lib/libx.so.1\n"
    "Rss:                  16 kB\n"
    "Anonymous:             0 kB\n"
    "7f0000005000-7f0000006000 r--p 00005000 08:01 100 /usr/lib/libx.so.1\n"
    "Anonymous:             4 kB\n"
    "7f0000006000-7f0000007000 rw-p 00006000 08:01 100 /usr/lib/libx.so.1\n"
    "Anonymous:             0 kB\n"
    "55aa00000000-55aa00100000 rw-p 00000000 00:00 0 [heap]\n"
    "Anonymous:          1024 kB\n"
    "7f1000000000-7f1000384000 r--s 00000000 00:01 7 /SYSV00000000 (deleted)\n"
    "Anonymous:             0 kB\n"
    "7f2000000000-7f2000001000 r-xp 00000000 00:00 0 \n"
    "Anonymous:             0 kB\n"
    "7f3000000000-7f3000002000 r-xp 00000000 08:01 200 /tmp/old build/app (deleted)\n"
    "Anonymous:             0 kB\n"
    "7f4000000000-7f4000001000 r--s 00000000 00:05 300 /dev/dri/card0\n"
    "Anonymous:             0 kB\n";

TEST(ResidentCode, OnlyUnwrittenFilePagesAreHandedBack) {
    std::istringstream in(kSmaps);
    const std::vector<Mapping> maps = ParseMappings(in);
    ASSERT_EQ(maps.size(), 9u);
    EXPECT_EQ(maps[1].start, 0x7f0000001000u);
    EXPECT_EQ(maps[1].end, 0x7f0000005000u);
    EXPECT_EQ(maps[1].path, "/usr/lib/libx.so.1");
    EXPECT_EQ(maps[2].anonymousKb, 4u);
    EXPECT_EQ(maps[7].path, "/tmp/old build/app (deleted)");
    const bool dropped[] = {
        true,   // the header and read-only data
        true,   // the code
        false,  // relocated once at load: the process's own copy would be lost
        false,  // writable
        false,  // the heap
        false,  // shared memory
        false,  // anonymous code (a compiler's output)
        false,  // a file gone from the disk
        false,  // a device
    };
    for (std::size_t i = 0; i < maps.size(); ++i) {
        SCOPED_TRACE(maps[i].path);
        EXPECT_EQ(CanDropPages(maps[i]), dropped[i]);
    }
}

TEST(ResidentCode, TheProgramRunsOnAfterItsPagesAreHandedBack) {
    EXPECT_GT(DropUnwrittenFilePages(), 0u);
    // Code, virtual calls through relocated tables and the library's data all still work.
    std::function<int(int)> twice = [](int x) { return 2 * x; };
    std::ostringstream out;
    out << twice(21) << std::string(3, '!');
    EXPECT_EQ(out.str(), "42!!!");
    auto shared = std::make_shared<std::string>("still here");
    EXPECT_EQ(*shared, "still here");
}

}  // namespace
}  // namespace app
