/*
 * Settles the data folder on the first call and returns that same answer for the rest of the run;
 * a "content" folder is accepted only when it holds a regular file vehicles.json.
 */
#include "content/content_dir.h"

#include <system_error>

namespace game {
namespace {

std::filesystem::path ExecutableDir() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

bool HasContent(const std::filesystem::path& dir) {
    std::error_code ec;
    // With an error_code a failed lookup gives false instead of an exception.
    return !dir.empty() && std::filesystem::is_regular_file(dir / "vehicles.json", ec);
}

}  // namespace

std::filesystem::path ContentDir() {
    static const std::filesystem::path dir = [] {
        const auto beside = ExecutableDir() / "content";
        if (HasContent(beside)) return beside;
        return std::filesystem::path(TRAILPARK_SOURCE_DIR) / "content";
    }();
    return dir;
}

}  // namespace game
