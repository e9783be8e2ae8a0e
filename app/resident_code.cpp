#include "app/resident_code.h"

#include <sys/mman.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace app {

std::vector<Mapping> ParseMappings(std::istream& smaps) {
    std::vector<Mapping> maps;
    std::string line;
    while (std::getline(smaps, line)) {
        std::istringstream fields(line);
        std::string first, second;
        fields >> first >> second;
        const std::size_t dash = first.find('-');
        // A mapping's line starts with its range ("7f..-7f.."), a field's with its name.
        if (dash != std::string::npos && first.back() != ':' && second.size() == 4) {
            std::string offset, device, inode, path;
            fields >> offset >> device >> inode;
            std::getline(fields >> std::ws, path);
            Mapping m;
            m.start = std::strtoull(first.substr(0, dash).c_str(), nullptr, 16);
            m.end = std::strtoull(first.substr(dash + 1).c_str(), nullptr, 16);
            m.writable = second[1] == 'w';
            m.path = path;
            maps.push_back(m);
        } else if (first == "Anonymous:" && !maps.empty()) {
            maps.back().anonymousKb = std::strtoull(second.c_str(), nullptr, 10);
        }
    }
    return maps;
}

bool CanDropPages(const Mapping& m) {
    const auto startsWith = [&m](const char* prefix) { return m.path.rfind(prefix, 0) == 0; };
    return !m.writable && m.anonymousKb == 0 && m.end > m.start && startsWith("/") &&
           !startsWith("/dev/") && !startsWith("/SYSV") &&
           m.path.find(" (deleted)") == std::string::npos;
}

std::size_t DropUnwrittenFilePages() {
    std::ifstream smaps("/proc/self/smaps");
    if (!smaps) return 0;
    std::size_t kb = 0;
    for (const Mapping& m : ParseMappings(smaps)) {
        if (!CanDropPages(m)) continue;
        if (madvise(reinterpret_cast<void*>(m.start), m.end - m.start, MADV_DONTNEED) == 0)
            kb += (m.end - m.start) / 1024;
    }
    return kb;
}

}  // namespace app
