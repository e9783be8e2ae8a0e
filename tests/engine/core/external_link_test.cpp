// External links: only web addresses are handed to the platform's opener, every one is logged,
// and an opener that fails is reported.
#include "engine/core/external_link.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

// Runs each address through a stub opener that records what it gets, then holds three things
// against one flag: the return value, the number of opener calls and the log line. A refused
// address must leave neither a call nor an "Open link" line.
TEST(ExternalLink, OnlyWebAddressesReachTheOpener) {
    struct Case {
        const char* address;
        bool opened;
    };
    const Case cases[] = {
        {"https://trailpark.example/games", true},
        {"http://example.org/a?b=c&d", true},
        {"file:///etc/passwd", false},
        {"market://details?id=x", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///path", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--x", false},
        {"/usr/bin/xterm", false},
        {"", false},
    };
    std::vector<std::string> opened;
    SetExternalLinkOpener([&](const std::string& a) {
        opened.push_back(a);
        return true;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // Both records are emptied per row, since a call or log line left by an earlier row would
        // be counted for this one.
        opened.clear();
        Log::Clear();
        EXPECT_EQ(OpenExternalLink(c.address), c.opened);
        EXPECT_EQ(opened.size(), c.opened ? 1u : 0u);
        EXPECT_EQ(Log::Contains(std::string("Open link ") + c.address), c.opened);
    }
    // The stub holds a reference to the local list, so it has to be taken out before the test
    // returns.
    SetExternalLinkOpener(nullptr);
}

TEST(ExternalLink, WithoutAnOpenerTheAddressIsOnlyLoggedAndAFailingOpenerIsReported) {
    Log::Clear();
    SetExternalLinkOpener(nullptr);
    // Without an opener the result is still true.
    EXPECT_TRUE(OpenExternalLink("https://example.org"));
    EXPECT_TRUE(Log::Contains("Open link https://example.org"));
    SetExternalLinkOpener([](const std::string&) { return false; });
    EXPECT_FALSE(OpenExternalLink("https://example.org/x"));
    EXPECT_TRUE(Log::Contains("could not open https://example.org/x"));
    SetExternalLinkOpener(nullptr);
}

}  // namespace
}  // namespace engine
