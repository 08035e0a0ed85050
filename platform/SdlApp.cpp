/*
 * Owns the SDL window and its renderer and drives the engine from them. Open must succeed before
 * Run. Each pass of Run drains the SDL events through HandleEvent, steps the engine by the
 * measured time, draws, presents and then waits for the next frame's due time. HandleEvent keeps
 * window events and the fullscreen keys for itself and passes the rest to SdlInput. Every size
 * change goes through UpdateSizes, which keeps the renderer, the pointer conversion and the
 * engine's screen size in agreement.
 */
#include "platform/SdlApp.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/util/Log.h"

namespace {
// Time from SDL's performance counter, which a change of the system clock does not move. Only
// differences between two readings mean something.
double Seconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}
} // namespace

SdlApp::SdlApp(engine::Engine& engine, SdlAppOptions options)
    : engine_(engine), options_(std::move(options)) {}

// Tears down in reverse order of dependence: the renderer before its window, the pads before the
// controller subsystem. The pads are closed by hand because input_ itself is destroyed only after
// this body, when SDL's subsystems are already shut down.
SdlApp::~SdlApp() {
    if (engine::Renderer::Current() == renderer_.get()) engine::Renderer::SetCurrent(nullptr);
    renderer_.reset();
    if (window_) SDL_DestroyWindow(window_);
    input_.ClosePads();
    if (padsStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlApp::DisplayAvailable(std::string* why) {
#if defined(__linux__)
    // Without a display server SDL may hang or pick a useless driver; a chosen driver is trusted.
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        if (why) *why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return false;
    }
#endif
    // A trial start, undone at once. SDL counts the starts of each subsystem, so this does not
    // shut down video that is already running.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (why) *why = SDL_GetError();
        return false;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

// On failure, what was already created stays in the members and the destructor releases it.
bool SdlApp::Open(std::string* error) {
    // The mouse is the pointer without touches; touches must not turn into mouse presses or back.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        *error = std::string("cannot start the video system: ") + SDL_GetError();
        return false;
    }
    // Set as soon as the start succeeds, so the destructor balances it even when a later step
    // fails.
    videoStarted_ = true;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options_.width, options_.height, flags);
    if (!window_) {
        *error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 320, 180);
    renderer_ = engine::SdlRenderer::ForWindow(window_, options_.renderer, options_.vsync);
    if (!renderer_) {
        *error = std::string("cannot draw into the window: ") + SDL_GetError();
        return false;
    }
    engine::Renderer::SetCurrent(renderer_.get());
    UpdateSizes();
    // Vsync paces the loop by itself when the display runs at the target rate; otherwise we wait.
    SDL_DisplayMode mode{};
    int display = SDL_GetWindowDisplayIndex(window_);
    // If the display mode cannot be read, the rate stays 0, vsync is not relied on and
    // WaitForNextFrame does the pacing.
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0) refreshRate_ = mode.refresh_rate;
    if (options_.targetFps > 0) engine_.time.targetFrameRate = options_.targetFps;
    paceWithVsync_ = options_.vsync && !renderer_->isSoftware() && refreshRate_ > 0;
    SDL_StartTextInput();
    // Controllers are optional: without the subsystem the game plays on keys, mouse and touch. The
    // pads already plugged in are announced as added events, like the ones plugged in later.
    padsStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!padsStarted_) engine::Log::Warn("no game controller support: {}", SDL_GetError());
    engine::Log::Info("window {}x{} ({}x{} pixels), renderer {}, {}", options_.width, options_.height,
                      renderer_->width(), renderer_->height(), renderer_->driverName(),
                      paceWithVsync_ && std::abs(refreshRate_ - engine_.time.targetFrameRate) <= 1
                          ? "paced by vsync"
                          : "paced by the frame limiter");
    return true;
}

// The window size is in points and the renderer size in pixels; on a high-DPI display a 1280x720
// window may have 2560x1440 pixels. The renderer must refresh its output size first, because its
// width and height are read right after.
void SdlApp::UpdateSizes() {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    renderer_->RefreshOutputSize();
    input_.SetSizes(ww, wh, renderer_->width(), renderer_->height());
    engine::Screen::Set(renderer_->width(), renderer_->height());
}

// The desktop fullscreen flag consists of two bits, one of them shared with plain fullscreen, so
// the whole mask is compared rather than tested for non-zero.
bool SdlApp::isFullscreen() const {
    return window_ &&
           (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void SdlApp::ToggleFullscreen() {
    if (!window_) return;
    bool want = !isFullscreen();
    if (SDL_SetWindowFullscreen(window_, want ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        engine::Log::Warn("cannot switch fullscreen: {}", SDL_GetError());
    UpdateSizes();
    engine::Log::Info("fullscreen {}: {}x{} pixels", want ? "on" : "off", renderer_->width(),
                      renderer_->height());
    // Passes the mode read back from the window, not the wanted one, so a failed switch reports
    // the mode still in force.
    if (onFullscreenToggled) onFullscreenToggled(isFullscreen());
}

// Unlike ToggleFullscreen this does not call onFullscreenToggled, so the caller gets no echo of
// its own change.
void SdlApp::SetWindowMode(bool fullscreen, int width, int height) {
    if (!window_) return;
    if (fullscreen != isFullscreen() &&
        SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        engine::Log::Warn("cannot switch fullscreen: {}", SDL_GetError());
    // The size is the window's when it is not fullscreen; it waits there while it is.
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    // Sizes of zero or below are ignored. An unchanged size is skipped too, which keeps the window
    // where the player put it instead of centring it again.
    if (!fullscreen && width > 0 && height > 0 && (w != width || h != height)) {
        SDL_SetWindowSize(window_, width, height);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    UpdateSizes();
}

void SdlApp::HandleEvent(const SDL_Event& e, bool& quit) {
    switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
        quit = true;
        return;
    case SDL_APP_WILLENTERBACKGROUND:
        if (onBackground) onBackground();
        return;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            UpdateSizes();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            // The flag makes repeated minimise events call onBackground once, until the window is
            // restored or shown.
            if (!inBackground_ && onBackground) onBackground();
            inBackground_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            inBackground_ = false;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            quit = true;
            break;
        default:
            break;
        }
        return;
    case SDL_KEYDOWN:
        // Only the first press acts here; repeats of a held key fall through to Feed, which drops
        // them.
        if (!e.key.repeat) {
            SDL_Scancode sc = e.key.keysym.scancode;
            bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
            if (sc == SDL_SCANCODE_F11 ||
                (alt && (sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER))) {
                ToggleFullscreen();
                return; // the game does not see the toggle
            }
            // Unlike the fullscreen keys, F12 also goes on to the game. With an empty directory no
            // screenshot is taken.
            if (sc == SDL_SCANCODE_F12 && !options_.screenshotDir.empty()) {
                char stamp[32];
                std::time_t now = std::time(nullptr);
                std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
                std::string path = options_.screenshotDir + "/blockwalker-" + stamp + ".png";
                if (Capture(path)) engine::Log::Info("screenshot {}", path);
            }
        }
        break;
    default:
        break;
    }
    input_.Feed(e, engine_.input);
}

void SdlApp::RenderFrame() {
    engine::Camera* cam = engine::Camera::main();
    engine::RenderPipeline::RenderFrame(*renderer_, cam ? cam->backgroundColor : options_.defaultClear);
}

// Draws a fresh frame and saves it before Present, since SDL treats the back buffer as invalid
// once it has been presented.
bool SdlApp::Capture(const std::string& path) {
    if (!renderer_) return false;
    RenderFrame();
    bool ok = renderer_->SavePNG(path);
    renderer_->Present();
    return ok;
}

void SdlApp::WaitForNextFrame() {
    // The game may change its target rate while running; vsync alone paces when it matches the display.
    int fps = engine_.time.targetFrameRate;
    // A rate of zero or below means no limit. One hertz of tolerance lets a display reporting 59
    // count as 60.
    if (fps <= 0 || (paceWithVsync_ && std::abs(refreshRate_ - fps) <= 1)) return;
    double period = 1.0 / fps;
    double now = Seconds();
    // Without the resync, a long stall would be followed by a burst of unpaced frames to catch up.
    // A smaller delay keeps the old schedule, so the next wait is shorter and the average rate
    // holds.
    if (nextFrame_ == 0 || now - nextFrame_ > period) nextFrame_ = now; // first frame, or fell behind: resync
    nextFrame_ += period;
    // At 60 fps, arriving 5 ms after the last due time leaves 11.7 ms: SDL_Delay gets 9 ms and the
    // yield loop takes the remaining 2.7 ms or so.
    double wait = nextFrame_ - now;
    // Sleep most of the way, then yield for the last stretch: sleep alone overshoots by a millisecond or two.
    if (wait > 0.002) SDL_Delay(static_cast<Uint32>((wait - 0.002) * 1000));
    while (Seconds() < nextFrame_)
        std::this_thread::yield();
}

int SdlApp::Run() {
    // Taken here so that the first step does not include the time spent before the loop.
    lastCounter_ = SDL_GetPerformanceCounter();
    bool quit = false;
    while (!quit) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            HandleEvent(e, quit);
        if (quit) break;
        // Comes after the events are fed and before the step, the same order HeadlessRunner uses.
        engine_.input.BeginFrame();
        unsigned long long counter = SDL_GetPerformanceCounter();
        float dt = static_cast<float>(static_cast<double>(counter - lastCounter_) /
                                      static_cast<double>(SDL_GetPerformanceFrequency()));
        lastCounter_ = counter;
        // A long stall (a dragged window, a debugger) must not turn into one huge step.
        engine_.Step(std::clamp(dt, 0.0f, 0.25f));
        // A quit asked for during the step ends the loop before that frame is drawn.
        if (engine_.quitRequested()) break;
        engine::Renderer::SetCurrent(renderer_.get());
        RenderFrame();
        renderer_->Present();
        WaitForNextFrame();
    }
    return 0;
}
