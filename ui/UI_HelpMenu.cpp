/*
 * Runs the help page: opening decides whether the tutorial button shows and rewrites the key lines
 * from the bindings in force, and the two buttons lead back to the main menu or into the tutorial
 * level.
 */
#include "ui/UI_HelpMenu.h"

#include "engine/ui/Text.h"
#include "ui/UI_Settings.h"

#include "ads/BMSService.h"
#include "data/UserDataService.h"
#include "engine/ui/Button.h"
#include "ui/UIManager.h"
#include "ui/UI_Menu.h"

BW_REGISTER_COMPONENT(UI_HelpMenu);

void UI_HelpMenu::Init() {
    UIGameWindow::Init();
    backButton = BindButton("backButton", [this] { Close(); });
    tutorialButton = BindButton("tutorialButton", [this] { PlayTutorialOnClick(); });
}

void UI_HelpMenu::OnOpen() {
    UIGameWindow::OnOpen();
    if (tutorialButton) tutorialButton->gameObject()->SetActive(PlayerLevel() == 1);
    // The keyboard lines name the keys in force.
    for (const auto& [name, line] : UI_Settings::HelpKeyLines(languageService))
        if (auto* t = FindInWindow(name) ? Bind<engine::Text>(name) : nullptr; t && !line.empty()) t->SetText(line);
}

void UI_HelpMenu::OnClose() {
    UIGameWindow::OnClose();
}

void UI_HelpMenu::Close() {
    CloseSelf();
    if (auto* menu = uIManager ? uIManager->GetWindows<UI_Menu>() : nullptr) menu->OpenSkinPopup();
    if (bMSService) bMSService->BackMenuBMSCtrlRawScreen();
}

void UI_HelpMenu::PlayTutorialOnClick() {
    // Tested again here, because OnOpen only hides the button; a call at another level does
    // nothing.
    if (PlayerLevel() != 1) return;
    // Armed before the level starts, so that the start already finds the tutorial switched on.
    if (userDataService) userDataService->ArmTutorial();
    CloseSelf();
    StartLevelAtPlayerLevel();
}
