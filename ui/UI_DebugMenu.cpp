/*
 * Wires a small panel of test controls to the user data. Each button or toggle handler makes its
 * change, if it has one, and reports through MenuLog, which shares one text line and one timer
 * among them. The timer is cancelled on closing and on destruction.
 */
#include "ui/UI_DebugMenu.h"

#include "data/UserData.h"
#include "data/UserDataService.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/Scheduler.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/util/TextParse.h"

BW_REGISTER_COMPONENT(UI_DebugMenu);

void UI_DebugMenu::Init() {
    UIGameWindow::Init();
    inputLevel = Bind<engine::InputField>("inputLevel");
    closeButton = BindButton("closeButton", [this] { CloseSelf(); });
    selectLevelButton = BindButton("selectLevelButton", [this] { SelectLevelOnClick(); });
    addGoldButton = BindButton("addGoldButton", [this] { AddGoldOnClick(); });
    adsSwitchToggle = Bind<engine::Toggle>("adsSwitchToggle");
    if (adsSwitchToggle)
        adsSwitchToggle->onValueChanged.AddListener([this](bool on) { ADSSwitchValueChanged(on); },
                                                    gameObject()->Life());
    menuLog = Bind<engine::Text>("menuLog");
}

void UI_DebugMenu::OnOpen() {
    UIGameWindow::OnOpen();
    if (adsSwitchToggle) adsSwitchToggle->SetIsOn(false);
}

void UI_DebugMenu::OnClose() {
    UIGameWindow::OnClose();
    showLogDB.Dispose();
}

void UI_DebugMenu::OnDestroy() {
    // The delayed lambda captures this, so it has to be cancelled before the window goes.
    showLogDB.Dispose();
    UIGameWindow::OnDestroy();
}

void UI_DebugMenu::SelectLevelOnClick() {
    int level = 0;
    // The checks run left to right, so the text is read only when the field exists, and level is
    // used only after a successful parse.
    if (!inputLevel || inputLevel->text().empty() || !engine::ParseInt(inputLevel->text(), level)) {
        MenuLog("没有输入关卡数字或输入错误");
        return;
    }
    if (userData) userData->level = level;
    if (userDataService) userDataService->SaveUserData();
    MenuLog("关卡设置完成");
}

void UI_DebugMenu::AddGoldOnClick() {
    if (userDataService) userDataService->AddOnSubGold(kGoldStep);
    MenuLog("金币添加完成");
}

void UI_DebugMenu::ADSSwitchValueChanged(bool on) {
    MenuLog(on ? "开启广告" : "关闭广告");
}

void UI_DebugMenu::MenuLog(const std::string& message) {
    if (menuLog) menuLog->SetText(message);
    // Drops the timer of the message before. Otherwise, with messages at 0 s and 2 s, the first
    // timer would blank the second message at 3 s instead of 5 s.
    showLogDB.Dispose();
    showLogDB = engine::CurrentScheduler().Delay(kLogSeconds, [this] {
        if (menuLog) menuLog->SetText("");
    });
}
