#pragma once
// Base of the windows that end a game: the play time line, and the jump of the buttons, which wait
// disabled in their laid-out place and then rise kJumpHeight units and become usable, at once or after
// the remote delay when the end-of-level advertising schedule runs.
//
// Controls found by object name: timeText.
#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "ui/UIGameWindow.h"

class UIResultWindow : public UIGameWindow {
public:
    static constexpr float kJumpHeight = 330;
    static constexpr float kJumpSeconds = 0.35f;
    static constexpr int kTimeTextId = 2;

    void Init() override;

    engine::Text* timeText = nullptr;

protected:
    // The time line: text 2 with the finish time of the game.
    void ShowFinishTime();
    // The local position of a button as laid out (read once, in Init).
    static engine::Vec2 ScenePosition(engine::Button* b);
    // Puts each button disabled at its scene position, then raises it into place.
    void ButtonJump(std::initializer_list<std::pair<engine::Button*, engine::Vec2>> buttons);

private:
    void Raise(const std::vector<std::pair<engine::Button*, engine::Vec2>>& buttons);
};
