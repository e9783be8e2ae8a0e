#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The engine's log: information and error lines with fixed texts. Lines are kept in memory so
// that tests and scenarios can read them; echoing to stderr is optional.
class Log {
  public:
    enum class Level { Info, Error };
    struct Line {
        Level level;
        std::string text;
    };

    static void Info(std::string_view text);
    static void Error(std::string_view text);

    static const std::vector<Line>& Lines();
    static bool Contains(std::string_view text);  // any line so far contains text
    static void Clear();
    static void SetEcho(bool echo);  // print every line to stderr as it is written
};

}  // namespace engine
