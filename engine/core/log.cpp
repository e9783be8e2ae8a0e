/*
 * Info and Error both go through Write, which keeps the line in one process-wide deque, counts it
 * and echoes it if the echo setting asks for that.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace engine {
namespace {
// Built on first use, so code that logs during static initialisation still finds a constructed
// deque.
std::deque<Log::Line>& Store() {
    static std::deque<Log::Line> lines;
    return lines;
}
std::uint64_t written = 0;
Log::Echo echo = Log::Echo::None;

void Write(Log::Level level, std::string_view text) {
    auto& lines = Store();
    // Dropping before adding holds the bound: at 4096 lines the oldest goes and the new one makes
    // 4096 again.
    if (lines.size() >= Log::kKeptLines) lines.pop_front();
    lines.push_back({level, std::string(text)});
    ++written;
    const bool isError = level == Log::Level::Error;
    if (echo == Log::Echo::All || (echo == Log::Echo::Errors && isError)) {
        // A string_view need not end in a null byte, so the precision limits what is read.
        std::fprintf(stderr, "%s%.*s\n", isError ? "error: " : "", static_cast<int>(text.size()),
                     text.data());
    }
}
}  // namespace

void Log::Info(std::string_view text) {
    Write(Level::Info, text);
}
void Log::Error(std::string_view text) {
    Write(Level::Error, text);
}
const std::deque<Log::Line>& Log::Lines() {
    return Store();
}
std::uint64_t Log::Written() {
    return written;
}
bool Log::Contains(std::string_view text) {
    for (const auto& line : Store()) {
        if (line.text.find(text) != std::string::npos) return true;
    }
    return false;
}
void Log::Clear() {
    Store().clear();
    written = 0;
}
void Log::SetEcho(Echo e) {
    echo = e;
}

}  // namespace engine
