#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <vector>

namespace app {

// One mapping of /proc/self/smaps, as far as handing its pages back needs.
struct Mapping {
    std::size_t start = 0, end = 0;
    bool writable = false;
    std::string path;
    std::size_t anonymousKb = 0;  // its pages the process has written (its own copies)
};

// The mappings of an smaps listing, in its order.
std::vector<Mapping> ParseMappings(std::istream& smaps);

// Whether a mapping's resident pages can be handed back and read again from its file when next
// touched: a file the process cannot write to and has not written (no relocated or patched
// copy of its own), not a device, shared memory or a deleted file.
bool CanDropPages(const Mapping& m);

// Hands back the resident pages of the program's and libraries' files that the process has not
// written, as the kernel would under memory pressure; they stay in the page cache and come
// back from it when next touched. A software rasteriser's compiler touches tens of megabytes of
// its code setting itself up and little of it again. Call it while no other thread loads or
// unloads a library. Gives the size of the mappings handed back in kilobytes (0 when smaps
// cannot be read).
std::size_t DropUnwrittenFilePages();

}  // namespace app
