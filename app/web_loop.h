#pragma once

// The browser build's frame loop: the page's animation frames drive the window's frames (no
// blocking loop, no sleeps), at the game's own rate whatever the screen's.

#include <functional>

#include "app/game_session.h"

namespace app {

struct BrowserRun {
    std::function<bool()> step;     // one frame; false when the run is over
    std::function<int()> finish;    // the run's end; its exit status
    std::function<int()> frameCap;  // the frames a second to keep (0: every animation frame)
};

// Hands the frames to the page and never returns (the caller's frame stays as it is, for the
// frames to use). Browser build only.
[[noreturn]] void RunInBrowser(GameSession& session, BrowserRun run);

}  // namespace app
