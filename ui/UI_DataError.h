#pragma once
// A small notice that something the game keeps or ships could not be used (the saved world, a
// level's layout): it says what happened and, when given an action, offers it on its continue
// button (a new world); without one only the back button shows. Back closes it and draws a new
// skin offer on the main menu, as the question it grows from does.
//
// Controls found by object name: messageText, continueButton, backButton.
#include <string>

#include "ui/UI_Confirm.h"

class UI_DataError : public UI_Confirm {
  public:
    BW_CLASS_NAME(UI_DataError)
    void Init() override;
    void OnOpen() override;

    engine::Text* messageText = nullptr;

    // Set by the opener before the window opens.
    void Tell(const std::string& message, CallBack<> action = nullptr);
};
