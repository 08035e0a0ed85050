#include "ui/UI_Menu.h"

#include <nlohmann/json.hpp>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/util/Json.h"

BW_REGISTER_COMPONENT(UI_Menu);

void UI_Menu::Deserialize(const nlohmann::json& j) {
    UIBase::Deserialize(j);
    engine::ReadField(j, "dragonApperTime", dragonApperTime);
    engine::ReadField(j, "dragonApperInterval", dragonApperInterval);
}

void UI_Menu::Init() {
    UIBase::Init();
    startButton = Bind<engine::Button>("startButton");
    sandBoxButton = Bind<engine::Button>("sandBoxButton");
    loadSandBoxButton = Bind<engine::Button>("loadSandBoxButton");
    skinMenuButton = Bind<engine::Button>("skinMenuButton");
    helpButton = Bind<engine::Button>("helpButton");
    turntableButton = Bind<engine::Button>("turntableButton");
    goldText = Bind<engine::Text>("goldText");
    skinPopupGO = FindInWindow("skinPopupGO");
    skinViewRoot = FindInWindow("skinViewRoot");
    selectSkinButton = Bind<engine::Button>("selectSkinButton");
    adsUnlockSkinButton = Bind<engine::Button>("adsUnlockSkinButton");
    goldUnLockButton = Bind<engine::Button>("goldUnLockButton");
    toTurntableGetSkinButton = Bind<engine::Button>("toTurntableGetSkinButton");
    goldUnlockCostText = Bind<engine::Text>("goldUnlockCostText");
    debugButton = Bind<engine::Button>("debugButton");
    isInit = true;
}

void UI_Menu::OnOpen() {
    UIBase::OnOpen();
    // The popup shows only once an offer is drawn; the debug button only when configured.
    if (skinPopupGO) skinPopupGO->SetActive(false);
    if (debugButton) debugButton->gameObject()->SetActive(false);
}

void UI_Menu::OnClose() {
    UIBase::OnClose();
    if (skinPopupGO) skinPopupGO->SetActive(false);
}
