#pragma once
// Turns SDL events into engine input: fingers as touches (pixel positions, origin lower-left), the
// mouse as the pointer without touches (the mouse events SDL makes up from touches are ignored),
// keys by scancode, typed text. Window points are scaled to drawable pixels on high-DPI screens.
#include <SDL.h>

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

private:
    engine::Vec2 PointToPixels(float x, float y) const;
    int FingerSlot(SDL_FingerID id, bool create);

    int windowW_ = 1, windowH_ = 1, pixelW_ = 1, pixelH_ = 1;
    std::map<SDL_FingerID, int> fingers_;  // SDL's 64-bit finger ids to small engine ids
};
