#pragma once
// The desktop front end: an SDL2 window (resizable, high-DPI aware, fullscreen on F11 or Alt+Enter),
// events into engine input, one engine step and one rendered frame per display frame, held to a
// steady frame rate. Game controllers are opened as they are plugged in. The game side hooks in through onQuit and onBackground.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/SdlRenderer.h"
#include "platform/SdlInput.h"

struct SDL_Window;
namespace engine {
class Engine;
}

struct SdlAppOptions {
    std::string title = "Blockwalker";
    int width = 1280, height = 720; // window size in points
    bool fullscreen = false;
    bool vsync = true;
    int targetFps = 60; // sets the engine's target frame rate, which the loop then follows
    engine::SdlRendererConfig renderer;
    std::string screenshotDir;                        // F12 writes a PNG here
    engine::Color defaultClear{0.1f, 0.1f, 0.14f, 1}; // when there is no main camera
};

class SdlApp {
  public:
    SdlApp(engine::Engine& engine, SdlAppOptions options);
    ~SdlApp();
    SdlApp(const SdlApp&) = delete;
    SdlApp& operator=(const SdlApp&) = delete;

    // Whether a window can be opened at all; false with the reason when there is no display.
    static bool DisplayAvailable(std::string* why);
    // Opens the window and its renderer; false with a message on failure.
    bool Open(std::string* error);
    // Runs until the window is closed or the engine asks to quit. Returns 0.
    int Run();
    // Draws the current state and writes it to a PNG (the frame is then shown as usual).
    bool Capture(const std::string& path);
    void ToggleFullscreen();
    // Puts a fullscreen mode and a window size into force (the size applies out of fullscreen).
    void SetWindowMode(bool fullscreen, int width, int height);
    bool isFullscreen() const;

    engine::SdlRenderer* renderer() { return renderer_.get(); }
    // Called when the window goes to the background (minimised, or the app paused on a phone).
    std::function<void()> onBackground;
    // F11 or Alt+Enter switched fullscreen (the settings window shows the mode in force).
    std::function<void(bool fullscreen)> onFullscreenToggled;

  private:
    void HandleEvent(const SDL_Event& e, bool& quit);
    void UpdateSizes();
    void RenderFrame();
    void WaitForNextFrame();

    engine::Engine& engine_;
    SdlAppOptions options_;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<engine::SdlRenderer> renderer_;
    SdlInput input_;
    bool videoStarted_ = false;
    bool padsStarted_ = false;
    bool paceWithVsync_ = false; // vsync is on and blocks in Present
    int refreshRate_ = 0;        // of the window's display, 0 when unknown
    bool inBackground_ = false;
    double nextFrame_ = 0;
    unsigned long long lastCounter_ = 0;
};
