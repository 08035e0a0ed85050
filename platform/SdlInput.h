#pragma once
// Turns SDL events into engine input: fingers as touches (pixel positions, origin lower-left), the
// mouse as the pointer without touches (the mouse events SDL makes up from touches are ignored),
// keys by scancode, typed text. Window points are scaled to drawable pixels on high-DPI screens.
// Game controllers are opened as SDL announces them (at start and when plugged in later) and closed
// when they go; every open pad feeds the one controller state of the input.
#include <SDL.h>

#include <bitset>
#include <map>

#include "engine/core/Math.h"
#include "engine/input/Input.h"

class SdlInput {
  public:
    // Window size in points and drawable size in pixels (they differ on high-DPI screens).
    void SetSizes(int windowW, int windowH, int pixelW, int pixelH);
    // Feeds one event into the input; false when the event is not input.
    bool Feed(const SDL_Event& e, engine::Input& input);
    static engine::Key KeyFromScancode(SDL_Scancode sc);
    size_t activeFingers() const { return fingers_.size(); }
    size_t openPads() const { return pads_.size(); }
    static engine::PadButton PadButtonFromSdl(int sdlButton);
    static engine::PadAxis PadAxisFromSdl(int sdlAxis);
    // Sticks to -1..1 with y up, triggers to 0..1.
    static float PadAxisValue(engine::PadAxis axis, int raw);

    SdlInput() = default;
    ~SdlInput() { ClosePads(); }
    // Closes every open controller (before the controller subsystem is shut down).
    void ClosePads();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

  private:
    engine::Vec2 PointToPixels(float x, float y) const;
    int FingerSlot(SDL_FingerID id, bool create);
    void PadAdded(int deviceIndex, engine::Input& input);
    void PadRemoved(SDL_JoystickID id, engine::Input& input);

    struct Pad {
        SDL_GameController* controller = nullptr;
        std::bitset<static_cast<size_t>(engine::PadButton::Count)> held;
    };
    std::map<SDL_JoystickID, Pad> pads_;

    int windowW_ = 1, windowH_ = 1, pixelW_ = 1, pixelH_ = 1;
    std::map<SDL_FingerID, int> fingers_; // SDL's 64-bit finger ids to small engine ids
};
