/*
 * Turns the held keys into a direction for the player on each update and sends one stop when they
 * are let go, with a flag so that idle keys leave a walk started by other input alone.
 */
#include "creatures/PlayerDesktopInput.h"

#include "core/KeyBindings.h"
#include "creatures/Player.h"
#include "engine/input/Input.h"

engine::Vec2 PlayerDesktopInput::KeyDirection(const engine::Input& input) {
    const KeyBindings& k = KeyBindings::Get();
    auto held = [&](KeyAction a) { return k.Held(input, a) ? 1.0f : 0.0f; };
    // Opposite keys cancel out: right and left held together give 1 - 1 = 0, which counts as no
    // key held.
    float x = held(KeyAction::MoveRight) - held(KeyAction::MoveLeft);
    float y = held(KeyAction::ClimbUp) - held(KeyAction::ClimbDown);
    return {x, y};
}

bool PlayerDesktopInput::JumpPressed(const engine::Input& input) {
    return KeyBindings::Get().Pressed(input, KeyAction::Jump);
}

void PlayerDesktopInput::Update(const engine::Input& input, Player& player) {
    engine::Vec2 d = KeyDirection(input);
    if (d.x != 0 || d.y != 0) {
        player.SetInputDirction(d);
        steering_ = true;
    } else if (steering_) {
        steering_ = false;
        player.MoveStop();
    }
}

void PlayerDesktopInput::Release(Player& player) {
    if (!steering_) return;
    steering_ = false;
    player.MoveStop();
}
