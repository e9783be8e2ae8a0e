#include "engine/core/log.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// A long run keeps only the most recent lines, and the count of lines written goes on.
TEST(LogTest, KeepsABoundedRingOfTheMostRecentLines) {
    Log::Clear();
    const std::size_t total = Log::kKeptLines + 100;
    for (std::size_t i = 0; i < total; ++i) {
        Log::Info("line " + std::to_string(i));
    }
    EXPECT_EQ(Log::Lines().size(), Log::kKeptLines);
    EXPECT_EQ(Log::Written(), total);
    EXPECT_EQ(Log::Lines().front().text, "line 100");
    EXPECT_EQ(Log::Lines().back().text, "line " + std::to_string(total - 1));
    EXPECT_FALSE(Log::Contains("line 0"));
    EXPECT_TRUE(Log::Contains("line 100"));
    Log::Clear();
    EXPECT_EQ(Log::Written(), 0u);
}

// Only errors reach stderr by default; everything with the verbose echo; nothing without echo.
TEST(LogTest, EchoesTheLinesItsModeAsksFor) {
    struct Case {
        Log::Echo echo;
        bool info;
        bool error;
    };
    const Case cases[] = {
        {Log::Echo::None, false, false},
        {Log::Echo::Errors, false, true},
        {Log::Echo::All, true, true},
    };
    for (const auto& c : cases) {
        Log::SetEcho(c.echo);
        ::testing::internal::CaptureStderr();
        Log::Info("an info line");
        Log::Error("an error line");
        const std::string err = ::testing::internal::GetCapturedStderr();
        Log::SetEcho(Log::Echo::None);
        EXPECT_EQ(err.find("an info line") != std::string::npos, c.info) << err;
        EXPECT_EQ(err.find("error: an error line") != std::string::npos, c.error) << err;
    }
}

}  // namespace
}  // namespace engine
