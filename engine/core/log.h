#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace engine {

// The engine's log: information and error lines with fixed texts. The most recent lines are
// kept in memory (a bounded ring) so that tests and scenarios can read them; lines can also be
// echoed to stderr as they are written.
class Log {
  public:
    enum class Level { Info, Error };
    struct Line {
        Level level;
        std::string text;
    };
    // Which lines go to stderr: none, the error lines (a player must learn of a failure), or all.
    enum class Echo { None, Errors, All };

    // Lines kept in memory; older lines are dropped first.
    static constexpr std::size_t kKeptLines = 4096;

    static void Info(std::string_view text);
    static void Error(std::string_view text);

    static const std::deque<Line>& Lines();  // the kept lines, oldest first
    // Lines written since the start of the run (or the last Clear), kept or not: the line at
    // Lines()[i] is number Written() - Lines().size() + i.
    static std::uint64_t Written();
    static bool Contains(std::string_view text);  // any kept line contains text
    static void Clear();
    static void SetEcho(Echo echo);
};

}  // namespace engine
