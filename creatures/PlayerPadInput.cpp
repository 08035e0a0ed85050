/*
 * Lets a game controller walk the player and aim a cursor that snaps to a cell within reach.
 * Update first steers, then moves a free offset from the reach centre, snaps it to a cell and last
 * handles the tap, so a tap lands on the cell chosen in the same frame. Losing the pad, leaving
 * the play route or dying goes through Release instead.
 */
#include "creatures/PlayerPadInput.h"

#include <cmath>

#include "core/PadBindings.h"
#include "creatures/Player.h"
#include "engine/input/Input.h"

using engine::Vec2;

Vec2 PlayerPadInput::StickDirection(const engine::Input& input) {
    // Tilt becomes full speed or nothing: 0.35 gives 1, 0.3 gives 0 and -0.5 gives -1.
    auto step = [](float v) { return v >= kStickDeadZone ? 1.0f : v <= -kStickDeadZone ? -1.0f : 0.0f; };
    float x = step(input.GetPadAxis(engine::PadAxis::LeftX));
    float y = step(input.GetPadAxis(engine::PadAxis::LeftY));
    // The d-pad's sides walk too; its up and down are bound to actions.
    if (x == 0) x = (input.GetPadButton(engine::PadButton::DpadRight) ? 1.0f : 0.0f) -
                    (input.GetPadButton(engine::PadButton::DpadLeft) ? 1.0f : 0.0f);
    return {x, y};
}

Vec2 PlayerPadInput::CellInReach(Vec2 center, float radius, Vec2 want) {
    Vec2 best{static_cast<float>(engine::RoundToInt(center.x)), static_cast<float>(engine::RoundToInt(center.y))};
    float bestDistance = -1;
    int reach = static_cast<int>(std::ceil(radius)) + 1;
    int cx = engine::RoundToInt(center.x), cy = engine::RoundToInt(center.y);
    for (int y = cy - reach; y <= cy + reach; ++y)
        for (int x = cx - reach; x <= cx + reach; ++x) {
            Vec2 cell{static_cast<float>(x), static_cast<float>(y)};
            // A cell exactly at the radius is out. With centre (0, 1), radius 2 and the wish (2,
            // 1), that cell is 2 away and is skipped, so (1, 1) wins. On a tie the cell scanned
            // first stays, lower y before lower x.
            if (Vec2::Distance(center, cell) >= radius) continue;
            float d = Vec2::Distance(cell, want);
            if (bestDistance < 0 || d < bestDistance) {
                bestDistance = d;
                best = cell;
            }
        }
    return best;
}

void PlayerPadInput::Update(const engine::Input& input, Player& player, float dt) {
    if (!input.padConnected() || PadRouting::Current() != PadRoute::Play || player.isDead) {
        Release(player);
        return;
    }
    Vec2 d = StickDirection(input);
    if (d.x != 0 || d.y != 0) {
        player.SetInputDirction(d);
        steering_ = true;
    } else if (steering_) {
        steering_ = false;
        player.MoveStop();
    }

    if (!placed_) {
        // First shown on the cell in front of the player.
        offset_ = {player.GetDirction().x < 0 ? -1.0f : 1.0f, 0};
        placed_ = true;
    }
    Vec2 aim{input.GetPadAxis(engine::PadAxis::RightX), input.GetPadAxis(engine::PadAxis::RightY)};
    // The offset keeps fractions, so small tilts add up until the cursor changes cell: half tilt
    // for 0.1 seconds moves it 0.3 units.
    if (aim.Length() >= kCursorDeadZone) offset_ = offset_ + aim * (kCursorSpeed * dt);
    // The cursor never wanders out of reach, so pulling the stick back brings it back at once.
    float radius = player.clickRaduis;
    if (offset_.Length() > radius) offset_ = offset_.Normalized() * radius;
    Vec2 center = player.ReachCenter();
    cell_ = CellInReach(center, radius, center + offset_);
    shown_ = true;

    if (PadBindings::Current().Pressed(input, PadAction::BreakPlace)) player.TapAtWorldPoint(cell_);
}

void PlayerPadInput::Release(Player& player) {
    shown_ = false;
    if (!steering_) return;
    steering_ = false;
    player.MoveStop();
}
