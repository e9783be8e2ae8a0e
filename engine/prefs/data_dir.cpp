/*
 * Works out the data directory from the environment, without creating it or checking that it
 * exists.
 */
#include "engine/prefs/data_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace engine {
namespace {
std::filesystem::path HomeDir() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    // The working directory is the last resort when neither source names a home.
    return ".";
}
}  // namespace

std::filesystem::path DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return std::filesystem::path(xdg) / "trailpark";
    return HomeDir() / ".local" / "share" / "trailpark";
}

}  // namespace engine
