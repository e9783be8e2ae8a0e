#include "engine/core/log.h"

#include <cstdio>

namespace engine {
namespace {
std::vector<Log::Line>& Store() {
    static std::vector<Log::Line> lines;
    return lines;
}
bool echo = false;

void Write(Log::Level level, std::string_view text) {
    Store().push_back({level, std::string(text)});
    if (echo) {
        std::fprintf(stderr, "%s%.*s\n", level == Log::Level::Error ? "error: " : "",
                     static_cast<int>(text.size()), text.data());
    }
}
}  // namespace

void Log::Info(std::string_view text) {
    Write(Level::Info, text);
}
void Log::Error(std::string_view text) {
    Write(Level::Error, text);
}
const std::vector<Log::Line>& Log::Lines() {
    return Store();
}
bool Log::Contains(std::string_view text) {
    for (const auto& line : Store()) {
        if (line.text.find(text) != std::string::npos) return true;
    }
    return false;
}
void Log::Clear() {
    Store().clear();
}
void Log::SetEcho(bool e) {
    echo = e;
}

}  // namespace engine
