/*
 * Holds one pending action and runs it when the player agrees. SetConfirmInfo stores it,
 * ContinueOnClick takes it out, runs it and closes, while BackOnClick closes without running it.
 */
#include "ui/UI_Confirm.h"

#include "ui/UIManager.h"
#include "ui/UI_Menu.h"

BW_REGISTER_COMPONENT(UI_Confirm);

void UI_Confirm::Init() {
    UIGameWindow::Init();
    continueButton = BindButton("continueButton", [this] { ContinueOnClick(); });
    backButton = BindButton("backButton", [this] { BackOnClick(); });
}

void UI_Confirm::OnOpen() { UIGameWindow::OnOpen(); }

void UI_Confirm::OnClose() {
    UIGameWindow::OnClose();
    continueCallBack = nullptr;
}

void UI_Confirm::SetConfirmInfo(CallBack<> callBack, bool closeOver) {
    continueCallBack = std::move(callBack);
    isCloseOver = closeOver;
}

void UI_Confirm::ContinueOnClick() {
    if (continueCallBack) {
        // Taken out first: the action runs once even if it reopens this window.
        CallBack<> action = std::move(continueCallBack);
        // A move need not leave its source empty, so the member is cleared by hand.
        continueCallBack = nullptr;
        action();
    }
    CloseSelf();
}

void UI_Confirm::BackOnClick() {
    // Without a window manager or a menu window, going back just closes.
    CloseSelf();
    if (auto* menu = uIManager ? uIManager->GetWindows<UI_Menu>() : nullptr) menu->OpenSkinPopup();
}
