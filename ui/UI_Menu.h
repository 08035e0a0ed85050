#pragma once
// The title window, on screen whenever no game runs: level start, new and saved sandbox worlds, the
// skin shop, help, lucky wheel and debug buttons, the gold display, the dragon fly-pasts and the skin
// offer popup, which shows one random skin the player does not own with the ways to unlock it.
//
// Template fields (besides the window fields):
//   "dragonApperTime": int seconds to the first dragon fly-past (5)
//   "dragonApperInterval": int seconds between later fly-pasts (15)
// Controls are found by object name inside the window: startButton, sandBoxButton,
// loadSandBoxButton, skinMenuButton, helpButton, turntableButton, goldText, skinPopupGO,
// skinViewRoot (with a UIFigureView to draw the figure), selectSkinButton, adsUnlockSkinButton,
// goldUnLockButton, toTurntableGetSkinButton, goldUnlockCostText, debugButton, selectModeButton (opens the
// mode choice, the way to the sandbox starting kit); optionally
// skinNameText (the offered skin's name, text 2000 + skin), tutorialHint with its text
// tutorialHintText (text 468, shown to a player who has never taken the tutorial), quitButton (leaves
// the program, saving as closing the window does) and loadSandBoxHint (a line under the buttons that
// says why Continue World is disabled, shown while the pointer rests on the disabled button and for a
// few seconds after a finger taps it).
#include "engine/core/Ref.h"
#include "ui/UIGameWindow.h"

class BackGroupManager;

class UI_Menu : public UIGameWindow {
  public:
    BW_CLASS_NAME(UI_Menu)
    static constexpr float kSkinFigureScale = 160;
    static constexpr int kSkinNameTextBase = 2000;
    static constexpr int kWorldUnreadableTextId = 170;
    static constexpr int kLevelMissingTextId = 171;

    void Deserialize(const nlohmann::json& j) override;
    void Init() override;
    void OnOpen() override;
    void OnClose() override;

    engine::Button* startButton = nullptr;
    // Beside Play: the map of the levels, to replay the ones already passed.
    engine::Button* levelsButton = nullptr;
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
    engine::Button* selectModeButton = nullptr;
    engine::Text* skinNameText = nullptr;
    engine::GameObject* tutorialHint = nullptr;
    engine::Text* tutorialHintText = nullptr;
    static constexpr int kTutorialHintText = 468;
    engine::Button* quitButton = nullptr;
    engine::GameObject* loadSandBoxHint = nullptr;
    static constexpr double kLoadHintTapSeconds = 3;
    BackGroupManager* backGroupManager = nullptr;
    bool isInit = false;
    int currentRandomSkinID = -1;
    engine::Ref<engine::GameObject> currentSkinInstance;

    void StartGame();
    void StartSandBoxOnClick();
    void NewMapConfirm();
    void LoadSandBoxOnClick();
    void LoadSandBox();
    // The saved world cannot be rebuilt: it is put aside, Continue is disabled, and a small window
    // tells the player and offers a new world.
    void SavedWorldUnreadable(const std::string& why);
    // A level could not be played for want of its layout: a small window says so.
    void LevelMissing(int level);
    void OpenSkinMenu();
    void OpenHelpMenu();
    void OpenTurntable();
    void ToTurntableGetSkinOnClick();
    void DebugOnClick();
    void OpenLevelMap();
    void OpenSelectModeMenu();
    void QuitOnClick();
    // One frame of the Continue World hint.
    void UpdateLoadSandBoxHint();

    void OpenSkinPopup();
    void CloseSkinPopup();
    void UnloadSkinInstance();
    void UpdateUnlockSkinButtonState();
    void SelectSkinOnClick();
    void ADSUnlockSkinOnClick();
    void ADSUnLockSkin();
    void GoldUnLockSkinOnClick();

    // A brand-new player (level 1, the tutorial never taken) is pointed at the help page, whose
    // control starts it; the hint catches no touches.
    void ShowTutorialHint();

    void DragonApper();
    void DragonIntervalApper();

  private:
    void OnSkinFigure(engine::GameObject* figure, int request);
    static void SetShown(engine::Button* b, bool shown);
    // Counts figure requests: only the figure of the latest one is kept.
    int skinRequest_ = 0;
    double loadHintTappedUntil_ = -1;
};
