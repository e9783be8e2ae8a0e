#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/prefs/prefs_store.h"

namespace app {

// One run of the game: the save store, the engine with the scene list, and the boot scene.
// A restart tears everything down and boots again on the same save data, as a new process
// would.
class GameSession {
  public:
    // An empty data dir keeps the save data in memory only (tests).
    explicit GameSession(std::filesystem::path dataDir);
    ~GameSession();

    void Boot();
    void Shutdown();
    void Restart();
    bool Running() const { return engine_ != nullptr; }

    engine::Engine& Engine() { return *engine_; }
    // One frame; then the save data takes any writes it had to hold (a lock, a read-only file).
    void Frame(double dt) {
        engine_->Frame(dt);
        FlushHeldWrites();
    }
    const std::filesystem::path& DataDir() const { return dataDir_; }

    // A boot hook that finds the run cannot start as asked (a command-line choice the save data
    // rules out) says why here, before it stores anything; the run then ends with status 2.
    void RefuseStart(std::string why) { startRefusal_ = std::move(why); }
    const std::string& StartRefusal() const { return startRefusal_; }

    // Called after every boot, before the boot scene loads (backends, window, input).
    static void AddBootHook(std::function<void(GameSession&)> hook);
    // Per-run static state of the game and its packages, reset on a restart.
    static void AddStaticReset(std::function<void()> reset);

  private:
    std::filesystem::path dataDir_;
    std::unique_ptr<engine::PrefsStore> store_;
    std::unique_ptr<engine::Engine> engine_;
    std::string startRefusal_;
    int flushWait_ = 0;  // frames until a file that refused the held writes is tried again

    void FlushHeldWrites();
};

}  // namespace app
