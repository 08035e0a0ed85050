#pragma once
// The title window, on screen whenever no game runs: level start, new and saved sandbox worlds, the
// skin shop, help, lucky wheel and debug buttons, the gold display and the skin offer popup.
// This build binds the controls of its template; the buttons act once the game flow behind them
// exists.
//
// Template fields (besides the window fields):
//   "dragonApperTime": int seconds to the first dragon fly-past (5)
//   "dragonApperInterval": int seconds between later fly-pasts (15)
// Controls are found by object name inside the window: startButton, sandBoxButton,
// loadSandBoxButton, skinMenuButton, helpButton, turntableButton, goldText, skinPopupGO,
// skinViewRoot, selectSkinButton, adsUnlockSkinButton, goldUnLockButton, toTurntableGetSkinButton,
// goldUnlockCostText, debugButton.
#include "ui/UIBase.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class UI_Menu : public UIBase {
public:
    BW_CLASS_NAME(UI_Menu)
    void Deserialize(const nlohmann::json& j) override;
    void Init() override;
    void OnOpen() override;
    void OnClose() override;

    engine::Button* startButton = nullptr;
    engine::Button* sandBoxButton = nullptr;
    engine::Button* loadSandBoxButton = nullptr;
    engine::Button* skinMenuButton = nullptr;
    engine::Button* helpButton = nullptr;
    engine::Button* turntableButton = nullptr;
    engine::Text* goldText = nullptr;
    int dragonApperTime = 5;
    int dragonApperInterval = 15;
    engine::GameObject* skinPopupGO = nullptr;
    engine::GameObject* skinViewRoot = nullptr;
    engine::Button* selectSkinButton = nullptr;
    engine::Button* adsUnlockSkinButton = nullptr;
    engine::Button* goldUnLockButton = nullptr;
    engine::Button* toTurntableGetSkinButton = nullptr;
    engine::Text* goldUnlockCostText = nullptr;
    engine::Button* debugButton = nullptr;
    bool isInit = false;
    int currentRandomSkinID = -1;
};
