#pragma once
// The window shown during play, over the world. It turns touches (and, on a desktop, keys and the
// mouse) into commands that it publishes on the event bus for the player character, and shows the
// state of the game: health, gold, level or day and clock, the level goal, tips, the sleep fade and
// the sign text box. It never changes the player directly.
//
// Events it publishes (argument shapes are part of the contract with their listeners):
//   PlayerMove(Vec2 unit direction), PlayerStop, PlayerJump, PlayerAttack, PlayerSleep,
//   PlayerEdibleItem, PlayerIgniteTNT, PlayerInputContent(std::string),
//   UI_GameProcessing_UpdateItem(int32_t slot) then CheckPlayerWeapon.
// Events it listens to: UI_GameProcessing_UpdateItem(int32_t), UpdatePlayerHPShow(float 0..1),
//   UpdateSleepButtonActive(bool), UpdateIgniteTNTButtonActive(bool), PlayerInputActive(bool, std::string),
//   ReStartLevelTreasureCloseTime().
//
// Template fields (besides the window fields): "maxJoystickThumbLenght": canvas units (150).
// Controls are found by object name inside the window: itemRoot, openPackButton, jumpButton,
// attackButton, edibleItemButton, sleepButton, igniteTNTButton, levelText, worldTimeBG, worldTimeText,
// myJoystickRoot, myJoystickBG, myJoystickThumb, pauseButton, playerHPImage, tipsText, sleepMask,
// goldText, sandBoxTipsButton, randomBlockCountText, levelTargetObject, playerInputObject,
// playerInputField, levelTreasureButton, levelTreasureCloseTimeText, openPackGuide, selectSwordGuide,
// selectBlockGuide, the desktop key line keyHintText, "keyBadge" objects naming a button's key, and
// the health cues (ui/HUDHealthCues.h).
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Stream.h"
#include "engine/core/Tween.h"
#include "core/KeyBindings.h"
#include "engine/input/Input.h"
#include "ui/HUDHealthCues.h"
#include "ui/UIBase.h"

namespace engine {
class Button;
class Image;
class InputField;
class RectTransform;
class Text;
} // namespace engine
class UI_ItemListItem;
class UIPointerHandler;
class MapService;
class GameService;
class ItemService;
class LanguageService;
class UserDataService;
struct UserData;
class MapManager;
class PlayerManager;
class BackGroupManager;
class BMSService;

class UI_GameProcessing : public UIBase {
  public:
    BW_CLASS_NAME(UI_GameProcessing)
    void Deserialize(const nlohmann::json& j) override;
    void Init() override;
    void OnOpen() override;
    void OnClose() override;
    void OnDestroy() override;

    // Controls and displays (from the template).
    engine::GameObject* itemRoot = nullptr;
    engine::Button* openPackButton = nullptr;
    engine::Button* jumpButton = nullptr;
    engine::Button* attackButton = nullptr;
    engine::Button* edibleItemButton = nullptr;
    engine::Button* sleepButton = nullptr;
    engine::Button* igniteTNTButton = nullptr;
    UIPointerHandler* jumpPointerHandler = nullptr;
    UIPointerHandler* attackPointerHandler = nullptr;
    engine::Text* levelText = nullptr;
    engine::GameObject* worldTimeBG = nullptr;
    engine::Text* worldTimeText = nullptr;
    engine::RectTransform* myJoystickRoot = nullptr;
    engine::RectTransform* myJoystickBG = nullptr;
    engine::RectTransform* myJoystickThumb = nullptr;
    float maxJoystickThumbLenght = 150;
    engine::Button* pauseButton = nullptr;
    engine::Image* playerHPImage = nullptr;
    engine::Text* tipsText = nullptr;
    engine::Image* sleepMask = nullptr;
    engine::Text* goldText = nullptr;
    engine::Button* sandBoxTipsButton = nullptr;
    engine::Text* randomBlockCountText = nullptr;
    engine::GameObject* levelTargetObject = nullptr;
    engine::GameObject* playerInputObject = nullptr;
    engine::InputField* playerInputField = nullptr;
    engine::Button* levelTreasureButton = nullptr;
    engine::Text* levelTreasureCloseTimeText = nullptr;
    engine::GameObject* openPackGuide = nullptr;
    engine::GameObject* selectSwordGuide = nullptr;
    engine::GameObject* selectBlockGuide = nullptr;
    engine::Text* keyHintText = nullptr;
    // The hunger mark, the low-health warning and its finger at the eat control.
    HUDHealthCues healthCues;

    // State.
    int32_t levelTreasureCloseTime = 60;
    bool isInLevelTreasure = false;
    engine::Subscription levelTreasureDelayCloseDB;
    std::vector<UI_ItemListItem*> items;
    engine::RectTransform* canvasRtm = nullptr;
    float updateInterval = 0;
    bool isTouchDown = false;
    engine::Vec2 defultTouchPoint{5000, 5000};
    int32_t currentTouchFingerId = 0;
    engine::Subscription showTipsDisposable;
    engine::Subscription sleepDisposable;
    engine::TweenHandle sleepTweener;

    MapService* mapService = nullptr;
    GameService* gameService = nullptr;
    ItemService* itemService = nullptr;
    LanguageService* languageService = nullptr;
    UserDataService* userDataService = nullptr;
    UserData* userData = nullptr;
    MapManager* mapManager = nullptr;
    PlayerManager* playerManager = nullptr;
    BackGroupManager* backGroupManager = nullptr;
    BMSService* bMSService = nullptr;

    static constexpr int32_t kLevelTreasureSeconds = 60;
    static constexpr float kTipsSeconds = 3;
    static constexpr float kInfoRefreshSeconds = 3;
    static constexpr int32_t kSleepTipsTextId = 25;
    static constexpr int32_t kLevelTextId = 6;
    static constexpr int32_t kDayTextId = 7;
    static constexpr int32_t kWakeHour = 7;
    static constexpr int32_t kWorldSavedTextId = 44;

    void SetPlayerInputStop();
    void OpenSelf();
    void CloseSelf();
    void ShowTips(const std::string& content);
    void UpdateItems(int32_t selectID);
    void UpdateCurrentSelectItem();
    void UpdateWorldTime();
    void UpdateLevelInfo();
    void UpdateRandomBlockCountText(int32_t count);
    void UpdatePlayerHPShow(float fraction);
    void UpdateSleepButtonActive(bool active);
    void UpdateIgniteTNTButtonActive(bool active);
    void PlayerInputActive(bool active, const std::string& content);
    void ReStartLevelTreasureCloseTime();
    void StartLevelTreasureDelayClose();

    // Button handlers.
    void PlayerDesiredJump();
    void PlayerAttack();
    void PlayerSleep();
    void IgniteTNT();
    void PlayerEdibleItem();
    void OpenUIPack();
    void OpenGamePause();
    void CloseSandBoxTips();
    void OpenLevelTreasureMenu();
    // The treasure window is open or on its way.
    bool LevelTreasureWindowUp() const;
    bool PauseWindowUp() const;
    // The on-screen joystick, jump and attack buttons are shown (ui/TouchLayout.h); while they are
    // hidden the joystick is never grabbed and a click there reaches the world.
    bool TouchControlsShown() const;
    // A desktop key for each HUD button that has no other: it presses the button, so it acts only
    // while the button is shown. By default Q eat, B sleep, T ignite TNT, C level treasure; the keys
    // are the bindings table's.
    struct DesktopKey {
        KeyAction action;
        engine::Button* UI_GameProcessing::*button;
    };
    static const std::vector<DesktopKey>& DesktopKeys();
    // The selected hotbar item is food that can be eaten (the eat button shows then).
    bool HandHoldsFood() const;
    void PlayerInputOnEndEdit(const std::string& text);
    // Selects the hotbar slot `step` places to the right (negative: left), round the row.
    void StepSlot(int32_t step);

    // One frame of play: the joystick, the clock texts and the desktop keys.
    void OnUpdate();

    // The joystick area and base in canvas units from the lower-left corner (as OnUpdate tests them).
    engine::Rect JoystickArea() const;
    engine::Vec2 JoystickBasePosition() const;
    engine::Vec2 ScreenToCanvas(engine::Vec2 screen) const;

  private:
    int32_t PlayedLevel() const;
    void FindServices();
    void BindParts();
    void WireControls(const engine::LifeToken& life);
    void CollectSlots();
    void ListenToTheGame(const engine::LifeToken& life);
    void Sleep();
    void SetSleepMaskAlpha(float a);
    void UpdateJoystick();
    void HandleDesktopKeys();
    void UpdateTouchControls();
    void SelectSlot(int32_t slot);
    void ShowButton(engine::Button* b, bool on);
    // The first hotbar slot that holds food one can eat, or none.
    engine::GameObject* FirstFoodSlot() const;
    std::string Localized(int32_t id, const std::string& fallback) const;

    engine::SubscriptionGroup life_; // bound in Init, for the life of this instance
    bool touchControlsShown_ = true;
    bool touchControlsDirty_ = true; // laid out again at every opening
    bool keyNamesShown_ = true;
    std::vector<engine::GameObject*> keyBadges_; // "keyBadge" objects: a button's key name
    std::optional<KeyBindings> shownKeys_;        // the bindings the hint line and the badges show
    // Writes the keys in force into the hint line and the badges.
    void ShowBoundKeys();
};
