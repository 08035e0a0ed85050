/*
 * Ties the global time scale to the window's opening and closing: 0 while open, 1 afterwards.
 */
#include "ui/UI_GamePause.h"

#include "ads/BMSService.h"
#include "core/GameService.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/Time.h"
#include "ui/UI_Settings.h"
#include "world/MapManager.h"

BW_REGISTER_COMPONENT(UI_GamePause);

void UI_GamePause::Init() {
    UIGameWindow::Init();
    quitButton = BindButton("quitButton", [this] { QuitToMainMenu(); });
    continueButton = BindButton("continueButton", [this] { CloseSelf(); });
    BindButton("settingsButton", [this] { OpenWindows<UI_Settings>(); });
}

void UI_GamePause::SetTimeScale(float scale) {
    engine::CurrentTime().timeScale = scale;
}

void UI_GamePause::OnOpen() {
    UIGameWindow::OnOpen();
    SetTimeScale(0);
}

void UI_GamePause::OnClose() {
    UIGameWindow::OnClose();
    // Normal speed is a fixed 1, not the value found on opening.
    SetTimeScale(1);
}

void UI_GamePause::QuitToMainMenu() {
    // Time runs again before the leaving starts, without relying on OnClose to restore it.
    SetTimeScale(1);
    LeaveGameToMenu();
}
