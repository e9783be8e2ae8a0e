// The browser build's frame loop and the calls the page makes into the game (tilt, its own
// pause, the state for the tests). Compiled for the browser only.
#ifdef __EMSCRIPTEN__

#include "app/web_loop.h"

#include <SDL2/SDL.h>
#include <emscripten.h>

#include <cstdio>
#include <string>
#include <utility>

#include "app/options.h"
#include "app/state_dump.h"
#include "app/web_frames.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/input_state.h"
#include "engine/ui/layout.h"
#include "engine/ui/screen.h"

namespace app {
namespace {

struct Loop {
    GameSession* session = nullptr;
    BrowserRun run;
    FrameSkipper skipper;
    bool pagePaused = false;  // the page's own pause (the phone held upright)
    bool over = false;
};

Loop& TheLoop() {
    static Loop loop;
    return loop;
}

void Finish(Loop& loop) {
    loop.over = true;
    emscripten_cancel_main_loop();
    const int status = loop.run.finish();
    if (const Options* o = CurrentOptions(); o && o->dumpState && loop.session->Running())
        std::printf("%s\n", StateDump::Text().c_str());
    std::fflush(stdout);
    // The page learns that the game is over (the tests wait for it).
    EM_ASM(
        {
            if (Module.onGameExit) Module.onGameExit($0);
        },
        status);
}

void AnimationFrame(void*) {
    Loop& loop = TheLoop();
    if (loop.over) return;
    if (!loop.skipper.Due(emscripten_get_now(), loop.run.frameCap())) return;
    // Held upright behind the "turn your phone" page the game waits, running no frame. This is
    // no application pause: turning the phone is not leaving the game, and coming back from one
    // would bring up the app-open ad.
    if (loop.pagePaused) return;
    if (!loop.run.step()) Finish(loop);
}

}  // namespace

void RunInBrowser(GameSession& session, BrowserRun run) {
    Loop& loop = TheLoop();
    loop.session = &session;
    loop.run = std::move(run);
    // SDL hears of a touch screen only at its first touch; the page knows at once, and the
    // touch panel is the default on a touch device.
    engine::Input::SetTouchScreenPresent(EM_ASM_INT({
                                             return navigator.maxTouchPoints > 0 ||
                                                    matchMedia("(pointer: coarse)").matches;
                                         }) != 0);
    // 0: the browser's animation frames; true: nothing after this line runs, and the frames
    // above stay where they are.
    emscripten_set_main_loop_arg(AnimationFrame, nullptr, 0, true);
    __builtin_unreachable();
}

}  // namespace app

extern "C" {

// The device's motion (accelerationIncludingGravity, m/s^2) and the screen's orientation angle.
EMSCRIPTEN_KEEPALIVE void tp_web_motion(double x, double y, double z, int angle) {
    engine::Vec3 g;
    if (app::MotionToGravity(x, y, z, angle, g)) engine::Input::State().SetAcceleration(g);
}

// The page's own pause: the phone held upright behind the "turn your phone" page.
EMSCRIPTEN_KEEPALIVE void tp_web_pause(int paused) {
    app::TheLoop().pagePaused = paused != 0;
}

// The game's state as the state dump gives it (JSON), for the page's tests.
EMSCRIPTEN_KEEPALIVE const char* tp_web_state() {
    static std::string text;
    text = app::StateDump::Text();
    return text.c_str();
}

// The back gesture: the back key (Escape), pressed and let go.
EMSCRIPTEN_KEEPALIVE void tp_web_back() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = SDLK_ESCAPE;
    e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    SDL_PushEvent(&e);
}

// Where a widget is on the screen, for the page's tests: "x y width height screenWidth
// screenHeight" in the drawable's pixels (origin at the bottom left), or "" when there is no
// such widget.
EMSCRIPTEN_KEEPALIVE const char* tp_web_rect(const char* name) {
    static std::string text;
    text.clear();
    engine::Object* obj = engine::Game().FindObject(name ? name : "");
    if (!obj || !engine::ui::RootCanvas(*obj)) return text.c_str();
    const engine::Rect r = engine::ui::ScreenRect(*obj);
    char buf[160];
    std::snprintf(buf, sizeof buf, "%.1f %.1f %.1f %.1f %d %d", r.min.x, r.min.y, r.size.x,
                  r.size.y, engine::Screen::Width(), engine::Screen::Height());
    text = buf;
    return text.c_str();
}

// The pad's axes as the game reads them, for the page's tests: "leftX leftY leftTrigger
// rightTrigger".
EMSCRIPTEN_KEEPALIVE const char* tp_web_pad_axes() {
    using engine::GamepadAxis;
    using engine::Input;
    static std::string text;
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.3f %.3f %.3f %.3f", Input::GetGamepadAxis(GamepadAxis::LeftX),
                  Input::GetGamepadAxis(GamepadAxis::LeftY),
                  Input::GetGamepadAxis(GamepadAxis::LeftTrigger),
                  Input::GetGamepadAxis(GamepadAxis::RightTrigger));
    text = buf;
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE double tp_web_game_time() {
    return engine::Time::GameTime();
}

// The game frames run so far (the page's animation frames skipped are not among them).
EMSCRIPTEN_KEEPALIVE double tp_web_frames() {
    return static_cast<double>(engine::Time::FrameCount());
}

}  // extern "C"

#endif  // __EMSCRIPTEN__
