/*
 * Lets the player pick the level game or a new sandbox world, or go back. A level starts directly,
 * while the sandbox goes through ConfirmNewWorld to the starting kit window. Each of the three
 * button handlers closes this window.
 */
#include "ui/UI_SelectModeMenu.h"

#include "ui/UIManager.h"
#include "ui/UI_Menu.h"
#include "ui/UI_SandBoxTreasureMenu.h"

BW_REGISTER_COMPONENT(UI_SelectModeMenu);

void UI_SelectModeMenu::Init() {
    UIGameWindow::Init();
    levelButton = BindButton("levelButton", [this] { LevelOnClick(); });
    sandBoxButton = BindButton("sandBoxButton", [this] { SandBoxOnClick(); });
    backButton = BindButton("backButton", [this] { BackOnClick(); });
}

void UI_SelectModeMenu::OnOpen() {
    UIGameWindow::OnOpen();
}

void UI_SelectModeMenu::OnClose() {
    UIGameWindow::OnClose();
}

void UI_SelectModeMenu::LevelOnClick() {
    StartLevelAtPlayerLevel();
    CloseSelf();
}

void UI_SelectModeMenu::SandBoxOnClick() {
    // The question outlives this window, so its action must not depend on it.
    UIManager* manager = uIManager;
    ConfirmNewWorld([manager] {
        if (manager) manager->OpenWindows<UI_SandBoxTreasureMenu>();
    });
    // This closes at once, without waiting for the answer to the question.
    CloseSelf();
}

void UI_SelectModeMenu::ToSandBox() {
    OpenWindows<UI_SandBoxTreasureMenu>();
}

void UI_SelectModeMenu::BackOnClick() {
    CloseSelf();
    // The skin popup opens only if the manager returns a menu window; otherwise going back just
    // closes this one.
    if (auto* menu = uIManager ? uIManager->GetWindows<UI_Menu>() : nullptr) menu->OpenSkinPopup();
}
