#pragma once
// Pauses a running game: scaled time stands still while it is open. Continue closes it; quitting
// saves a sandbox world (never a level's) and returns to the menu.
//
// Controls found by object name: quitButton, continueButton, settingsButton (opens the settings).
#include "ui/UIGameWindow.h"

class UI_GamePause : public UIGameWindow {
  public:
    BW_CLASS_NAME(UI_GamePause)
    void Init() override;
    void OnOpen() override;
    void OnClose() override;

    engine::Button* quitButton = nullptr;
    engine::Button* continueButton = nullptr;

    void QuitToMainMenu();

  private:
    static void SetTimeScale(float scale);
};
