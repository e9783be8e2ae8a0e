/*
 * Brings up SDL video, a window and an OpenGL ES 3.0 context, then caches the driver name,
 * drawable size, pixel scale, vsync mode and background state for the rest of the program to read.
 * Open works in a fixed order: hints, video subsystem, driver check, the beforeWindow callback, GL
 * attributes, window, context, and last the queries that need a current context. Events then reach
 * HandleEvent, which updates the cached state through RefreshSize and SetBackgroundState, and
 * these call onResize and onBackground. The destructor undoes Open, also when Open stopped
 * halfway.
 */
#include "engine/platform/sdl_window.h"

#include "engine/core/external_link.h"
#include "engine/platform/quiet_stderr.h"
#include "engine/render/gl_api.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#ifdef __linux__
#include <dlfcn.h>
#include <link.h>
#endif

namespace engine {
namespace {

// Matches by case-sensitive substring, since drivers add details around the name: "llvmpipe (LLVM
// ...)" counts as software. A null or unknown name counts as hardware.
bool IsSoftware(const char* renderer) {
    if (!renderer) return false;
    for (const char* name : {"llvmpipe", "softpipe", "SwiftShader", "Software"}) {
        if (std::strstr(renderer, name)) return true;
    }
    return false;
}

// The GL driver's name ("unknown" when it gives none).
std::string DriverName() {
#ifdef __EMSCRIPTEN__
    // WebGL names itself, not the driver; its debug extension tells the driver's name.
    if (char* unmasked = reinterpret_cast<char*>(EM_ASM_INT({
            const ext = GLctx.getExtension("WEBGL_debug_renderer_info");
            return ext ? stringToNewUTF8(GLctx.getParameter(ext.UNMASKED_RENDERER_WEBGL)) : 0;
        }))) {
        // stringToNewUTF8 allocates on the C heap, so the text is copied first and then freed
        // here.
        std::string name = unmasked;
        std::free(unmasked);
        return name;
    }
#endif
    // glGetString needs a current context and may return null without one, so Open calls this
    // after making its context current.
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return renderer ? renderer : "unknown";
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const Config& config, std::string& error) {
    // Synthetic events would turn one finger into a finger and a mouse (and the reverse).
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // With the trap on, Android's back button arrives as a key event instead of leaving the app.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // Only whether the variable is set matters here: a driver asked for by name is accepted below,
    // even an off-screen one.
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    int init = 0;
    {
        QuietStderr quiet;  // display probes complain on the standard error
        init = SDL_InitSubSystem(SDL_INIT_VIDEO);
    }
    if (init != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    // Without a display SDL falls back to its off-screen driver; only take that when asked.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!requested && driver &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        // No SdlWindow exists yet whose destructor would balance the init, so it is undone by
        // hand.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = "no display found";
        return nullptr;
    }

    if (config.beforeWindow) {
        SDL_DisplayMode desktop{};
        if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) desktop.w = desktop.h = 0;
        config.beforeWindow(desktop.w, desktop.h);
    }

    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (config.hidden) flags |= SDL_WINDOW_HIDDEN;
    // From here on an early return destroys w, and its destructor releases whatever was made and
    // quits the video subsystem. The constructor is private, which rules out make_unique.
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    w->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, config.width, config.height, flags);
    if (!w->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(w->window_, 320, 180);
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        // The stencil only keeps overlapping shadows from darkening twice: do without it.
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        w->context_ = SDL_GL_CreateContext(w->window_);
    }
    if (!w->context_) {
        error = std::string("no OpenGL ES 3.0 context: ") + SDL_GetError();
        return nullptr;
    }
    // The driver name and the swap interval both belong to the current context, so this comes
    // before DriverName and SetVsync.
    SDL_GL_MakeCurrent(w->window_, w->context_);
    w->rendererName_ = DriverName();
    const char* renderer = w->rendererName_.c_str();
    w->software_ = IsSoftware(renderer);
    w->fullscreen_ = config.fullscreen;
    w->SetVsync(config.vsync);
    // onResize cannot be set yet, so this first size reaches the owner through the getters and not
    // the callback.
    w->RefreshSize();
    // Links open in the desktop's browser while there is a window.
    SetExternalLinkOpener(
        [](const std::string& address) { return SDL_OpenURL(address.c_str()) == 0; });
    return w;
}

namespace {

#ifdef __linux__
// The graphics driver stays loaded until the process ends: loading it again for a later
// window costs time, and what it leaves behind is then reported under its own name.
int Pin(struct dl_phdr_info* info, size_t, void*) {
    const char* name = info->dlpi_name;
    if (name && (std::strstr(name, "_dri.so") || std::strstr(name, "libGLX_mesa") ||
                 std::strstr(name, "libEGL_mesa") || std::strstr(name, "libgallium") ||
                 std::strstr(name, "libLLVM"))) {
        // RTLD_NOLOAD loads nothing new: it finds the library already in the process, and
        // RTLD_NODELETE then marks it to stay.
        dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
    // Zero tells dl_iterate_phdr to go on to the next library; any other value would end the walk.
    return 0;
}
#endif

}  // namespace

// The driver libraries are pinned before the context goes, as its deletion or the window's may
// unload them. The context is deleted before the window it was made for. Either may be null after
// a failed Open.
SdlWindow::~SdlWindow() {
    SetExternalLinkOpener(nullptr);
#ifdef __linux__
    dl_iterate_phdr(Pin, nullptr);
#endif
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Tries adaptive sync (-1) first, then plain sync (1), and records the first the driver accepts.
// If it refuses both, the mode reads "off" although vsync was asked for.
void SdlWindow::SetVsync(bool on) {
    if (!on) {
        SDL_GL_SetSwapInterval(0);
        vsyncMode_ = "off";
    } else if (SDL_GL_SetSwapInterval(-1) == 0) {
        vsyncMode_ = "adaptive";
    } else if (SDL_GL_SetSwapInterval(1) == 0) {
        vsyncMode_ = "on";
    } else {
        vsyncMode_ = "off";
    }
}

int SdlWindow::RefreshRate() const {
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(window_, &mode) != 0) return 0;
    // SDL gives 0 for an unspecified rate, so callers must check for 0 before dividing by the
    // result.
    return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

void SdlWindow::RefreshSize() {
    int pw = 1;
    int ph = 1;
    int ww = 1;
    int wh = 1;
    SDL_GL_GetDrawableSize(window_, &pw, &ph);
    SDL_GetWindowSize(window_, &ww, &wh);
    // Sizes are kept at 1 or more, so a ratio of the two cannot divide by zero. For the scale,
    // 2560 drawable pixels over 1280 window points give 2.
    drawableW_ = pw > 0 ? pw : 1;
    drawableH_ = ph > 0 ? ph : 1;
    pixelScale_ = ww > 0 ? static_cast<float>(drawableW_) / static_cast<float>(ww) : 1.0f;
    // Called on every refresh, even when the size is the same as before, so the handler must bear
    // repeats.
    if (onResize) onResize(drawableW_, drawableH_);
}

void SdlWindow::ToggleFullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    RefreshSize();
}

// Reports only a change of the combined state. If focus is lost and the window is then minimised,
// onBackground(true) runs once; a restore without focus stays silent, and the later focus gain
// calls onBackground(false). Both fields are set before the callback, so it can read the new
// state.
void SdlWindow::SetBackgroundState(bool focused, bool minimized) {
    const bool before = InBackground();
    focused_ = focused;
    minimized_ = minimized;
    if (InBackground() != before && onBackground) onBackground(InBackground());
}

bool SdlWindow::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            closeRequested_ = true;
            return true;
        case SDL_KEYDOWN:
            // Key repeats are ignored, or holding the key down would flip the mode again and
            // again.
            if (e.key.keysym.sym == SDLK_F11 && e.key.repeat == 0) {
                ToggleFullscreen();
                return true;
            }
            if (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT) &&
                e.key.repeat == 0) {
                ToggleFullscreen();
                return true;
            }
            return false;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    RefreshSize();
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // Focus and minimising arrive as separate events, so each passes the other's
                    // current value through unchanged.
                    SetBackgroundState(false, minimized_);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    SetBackgroundState(true, minimized_);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    SetBackgroundState(focused_, true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    SetBackgroundState(focused_, false);
                    RefreshSize();
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    closeRequested_ = true;
                    break;
                default:
                    break;
            }
            return true;
        case SDL_APP_WILLENTERBACKGROUND:
            // The app events stand for both conditions at once: going to the background sets them
            // together, and coming back clears them together.
            SetBackgroundState(false, true);
            return true;
        case SDL_APP_DIDENTERFOREGROUND:
            SetBackgroundState(true, false);
            return true;
        default:
            return false;
    }
}

void SdlWindow::Swap() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace engine
