#include "creatures/PlayerDesktopInput.h"

#include "creatures/Player.h"
#include "engine/input/Input.h"

engine::Vec2 PlayerDesktopInput::KeyDirection(const engine::Input& input) {
    using engine::Key;
    auto held = [&](Key a, Key b) { return input.GetKey(a) || input.GetKey(b); };
    float x = (held(Key::D, Key::Right) ? 1.0f : 0.0f) - (held(Key::A, Key::Left) ? 1.0f : 0.0f);
    float y = (held(Key::W, Key::Up) ? 1.0f : 0.0f) - (held(Key::S, Key::Down) ? 1.0f : 0.0f);
    return {x, y};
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
