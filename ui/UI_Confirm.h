#pragma once
// A yes/no question with a continue action, asked before a new sandbox world replaces the saved one.
// Openers set the action in their opening subscriber, before the window opens. Back draws a new skin
// offer on the main menu. Closing clears the action, so an answer never carries over to the next
// question.
//
// Controls found by object name: continueButton, backButton.
#include "ui/UIGameWindow.h"

class UI_Confirm : public UIGameWindow {
public:
    BW_CLASS_NAME(UI_Confirm)
    void Init() override;
    void OnOpen() override;
    void OnClose() override;

    engine::Button* continueButton = nullptr;
    engine::Button* backButton = nullptr;
    CallBack<> continueCallBack;
    bool isCloseOver = false;

    void SetConfirmInfo(CallBack<> callBack, bool closeOver);
    void ContinueOnClick();
    void BackOnClick();
};
