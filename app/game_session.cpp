/*
 * Runs a game session from boot to shutdown. Boot puts the prefs store in place before the engine,
 * then registers scenes, runs the hooks and loads the boot scene. Shutdown goes the other way: the
 * engine is destroyed while the store is still in use, and the store is detached from Prefs before
 * it is freed. Hooks and resets are kept for the whole process and run in the order they were
 * added.
 */
#include "app/game_session.h"

#include "engine/core/log.h"
#include "engine/prefs/data_dir.h"
#include "engine/prefs/prefs.h"
#include "game/progress/game_data.h"
#include "game/scenes/scenes.h"

namespace app {
namespace {
std::vector<std::function<void(GameSession&)>>& BootHooks() {
    static std::vector<std::function<void(GameSession&)>> hooks;
    return hooks;
}
std::vector<std::function<void()>>& StaticResets() {
    // The game data reset is in the list from the start, so it runs ahead of those added later.
    static std::vector<std::function<void()>> resets{
        [] { game::GameData::ResetStaticsForTests(); }};
    return resets;
}
}  // namespace

void GameSession::AddBootHook(std::function<void(GameSession&)> hook) {
    BootHooks().push_back(std::move(hook));
}

void GameSession::AddStaticReset(std::function<void()> reset) {
    StaticResets().push_back(std::move(reset));
}

GameSession::GameSession(std::filesystem::path dataDir) : dataDir_(std::move(dataDir)) {}

// May follow an explicit Shutdown: the pointers are then already empty, and the static resets
// simply run once more.
GameSession::~GameSession() {
    Shutdown();
}

void GameSession::Boot() {
    store_ = dataDir_.empty() ? engine::PrefsStore::OpenInMemory()
                              : engine::PrefsStore::Open(dataDir_ / engine::kPrefsFileName);
    engine::Prefs::Use(store_.get());
    engine_ = std::make_unique<engine::Engine>();
    game::RegisterScenes(*engine_);
    for (const auto& hook : BootHooks())
        hook(*this);
    engine_->LoadSceneNow(game::kBootSceneIndex);
}

void GameSession::Shutdown() {
    engine_.reset();
    engine::Prefs::Use(nullptr);
    store_.reset();
    for (const auto& reset : StaticResets())
        reset();
}

void GameSession::Restart() {
    Shutdown();
    Boot();
}

// A file that refused the held writes is tried again about twice a second rather than every
// frame: reopening a file that could not be written reads its whole table again.
void GameSession::FlushHeldWrites() {
    constexpr int kRetryFrames = 30;
    if (!store_ || !store_->HasPending()) return;
    // After a failed flush the next 30 calls only count down, and the 31st tries again.
    if (flushWait_ > 0) {
        --flushWait_;
        return;
    }
    if (!store_->Flush()) flushWait_ = kRetryFrames;
}

}  // namespace app
