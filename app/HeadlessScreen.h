#pragma once
// The screen of a headless run: an off-screen software renderer the size of the engine's screen. It
// draws only when a screenshot is asked for, so scripted runs stay fast; it is also the current
// renderer, so text can be measured as in the window.
#include <memory>
#include <string>

namespace engine {
class SdlRenderer;
}

class HeadlessScreen {
  public:
    HeadlessScreen();
    ~HeadlessScreen();
    HeadlessScreen(const HeadlessScreen&) = delete;
    HeadlessScreen& operator=(const HeadlessScreen&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    // Draws the current state and writes it to a PNG; false with a log line on failure.
    bool Capture(const std::string& path);
    // Draws the current state without writing it anywhere (frame timing).
    bool Draw();
    engine::SdlRenderer* renderer() { return renderer_.get(); }

  private:
    std::unique_ptr<engine::SdlRenderer> renderer_;
};
