#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace app {

// One mapping of /proc/self/maps.
struct Mapping {
    std::size_t start = 0, end = 0;
    bool writable = false;
    std::string path;
};

// The mappings of a maps listing, in its order.
std::vector<Mapping> ParseMappings(std::istream& maps);

// Whether a mapping is of a file the process cannot write to: not a device, shared memory or
// a deleted file. Its pages can be handed back and read again from the file when next touched
// unless some of them are the process's own copies (PageIsOwnCopy).
bool IsUnwritableFile(const Mapping& m);

// Whether a page, by its /proc/self/pagemap entry, holds what only the process has: a page
// written after it was mapped (relocated at load, say) or swapped out.
bool PageIsOwnCopy(std::uint64_t pagemapEntry);

// Hands back the resident pages of the program's and libraries' files that the process has not
// written, as the kernel would under memory pressure; they stay in the page cache and come
// back from it when next touched. A software rasteriser's compiler touches tens of megabytes of
// its code setting itself up and little of it again. Call it while no other thread loads or
// unloads a library. Gives the size of the mappings handed back in kilobytes (0 when the
// process's maps cannot be read).
std::size_t DropUnwrittenFilePages();

}  // namespace app
