#pragma once
// The end of a sandbox game: revive here by a rewarded video, or give up (by hand or when the
// countdown runs out) and see the lost-world window.
//
// Controls found by object name: rebirthButton, cancelButton, cancelText (the countdown, text 49).
#include "ui/UIGameWindow.h"

class UI_Rebirth : public UIGameWindow {
public:
    BW_CLASS_NAME(UI_Rebirth)
    static constexpr int kCountdownSeconds = 5;
    static constexpr int kCountdownTextId = 49;

    void Init() override;
    void OnOpen() override;
    void OnClose() override;

    engine::Button* rebirthButton = nullptr;
    engine::Button* cancelButton = nullptr;
    engine::Text* cancelText = nullptr;
    int cancelCountdown = 0;
    bool isRebirthing = false;

    void StartCancelCountdown();
    void RebirthOnClick();
    void Rebirth();
    void CancelOnClick();

private:
    void ShowCountdown();
};
