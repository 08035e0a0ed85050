/*
 * Adds a message line to the confirm window and ties the continue button to whether Tell was given
 * an action.
 */
#include "ui/UI_DataError.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

BW_REGISTER_COMPONENT(UI_DataError);

void UI_DataError::Init() {
    UI_Confirm::Init();
    messageText = Bind<engine::Text>("messageText");
}

void UI_DataError::OnOpen() {
    UI_Confirm::OnOpen();
    // Set on each opening, both ways, since the notice before may have hidden the button.
    if (continueButton) continueButton->gameObject()->SetActive(static_cast<bool>(continueCallBack));
}

void UI_DataError::Tell(const std::string& message, CallBack<> action) {
    SetConfirmInfo(std::move(action), false);
    if (messageText) messageText->SetText(message);
}
