/*
 * Shows the play time and cause of death of a lost sandbox game; its button resets game state,
 * items and player position, then closes the window.
 */
#include "engine/assets/ComponentRegistry.h"
#include "ui/UI_SandBoxLose.h"

#include "core/GameService.h"
#include "creatures/PlayerManager.h"
#include "data/UserDataService.h"

BW_REGISTER_COMPONENT(UI_SandBoxLose);

void UI_SandBoxLose::Init() {
    UIResultWindow::Init();
    reSetButton = BindButton("reSetButton", [this] { BackToMenu(); });
}

void UI_SandBoxLose::OnOpen() {
    UIResultWindow::OnOpen();
    ShowFinishTime();
    ShowDeathCause();
}

void UI_SandBoxLose::OnClose() {
    UIResultWindow::OnClose();
}

void UI_SandBoxLose::BackToMenu() {
    // Each service is checked separately, so a missing one skips just its own step.
    if (gameService) gameService->GameNotStarted();
    if (userDataService) userDataService->ClearItemData(true);
    if (playerManager) playerManager->ReSetPlayerToStartPoint();
    CloseSelf();
}
