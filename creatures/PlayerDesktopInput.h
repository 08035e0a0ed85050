#pragma once
// Keyboard play on a desktop, beside the touch controls: the keys of the bindings table walk and
// climb (by default A/D or the arrow keys walk, W/S or up/down climb). It drives the same operations as the HUD's joystick events: a direction every frame while
// a key is held, a stop when the last one is let go.
#include "engine/core/Math.h"

namespace engine {
class Input;
}
class Player;

class PlayerDesktopInput {
  public:
    // The direction the keys ask for: x and y each -1, 0 or 1.
    static engine::Vec2 KeyDirection(const engine::Input& input);
    // The jump key went down this frame.
    static bool JumpPressed(const engine::Input& input);
    // Reads the keys of this frame and steers the player.
    void Update(const engine::Input& input, Player& player);
    // Stops a walk the keys started, whatever they hold now (the game's time stands still).
    void Release(Player& player);
    // Forgets a held direction (the game stopped; the next key press starts afresh).
    void Reset() { steering_ = false; }

  private:
    bool steering_ = false;
};
