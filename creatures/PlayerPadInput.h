#pragma once
// Game controller play: the left stick walks and climbs like the keys, the right stick moves a cursor
// that stays on a cell within the player's reach, and the break/place button taps that cell the way a
// finger tapping there would. The other buttons work the HUD (see ui/PadControl).
#include "engine/core/Math.h"

namespace engine {
class Input;
}
class Player;

class PlayerPadInput {
  public:
    static constexpr float kStickDeadZone = 0.35f;
    static constexpr float kCursorDeadZone = 0.2f;
    static constexpr float kCursorSpeed = 6; // units per second with the stick at full tilt

    // The direction the left stick asks for: x and y each -1, 0 or 1, as the keys give.
    static engine::Vec2 StickDirection(const engine::Input& input);
    // The cell centre within `radius` (strictly) of `center` nearest to `want`; the cell of the
    // centre itself when no cell is that close.
    static engine::Vec2 CellInReach(engine::Vec2 center, float radius, engine::Vec2 want);

    // One frame of play: steers, moves the cursor by `dt` seconds, and taps the cursor's cell on the
    // break/place button. Does nothing but let go while the pad is not playing.
    void Update(const engine::Input& input, Player& player, float dt);
    // Stops a walk the stick started and hides the cursor.
    void Release(Player& player);

    bool cursorShown() const { return shown_; }
    engine::Vec2 cursorCell() const { return cell_; }

  private:
    bool steering_ = false;
    bool shown_ = false;
    bool placed_ = false; // the cursor has been put beside the player once
    engine::Vec2 offset_;  // of the cursor from the reach centre
    engine::Vec2 cell_;
};
