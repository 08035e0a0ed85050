#pragma once
// The tutorial of level 1: ten steps, each pointing through the overlay (UI_GuideMenu) at a control
// or at a marker of the level, waiting for taps inside the cut-out, and moving on when the player has
// walked far enough to the right. Progress lives in the player record (guideStep, guideComplete);
// guideSteping is the step whose set-up has run in this game.
//
// It runs once per frame during a level-1 game whose record has not finished the tutorial. When the
// game leaves processing (won, lost, quit) the overlay closes, so the result and pause windows below
// it stay usable, and the step's set-up runs again at the next start.
#include <cstdint>

#include "core/CallBack.h"
#include "core/ServiceBase.h"
#include "core/eGameState.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Stream.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine
class GameService;
class UserDataService;
struct UserData;
class UIManager;
class MapManager;
class PlayerManager;
class UI_GuideMenu;
class UI_GameProcessing;
class UI_Packer;

class GuideService : public ServiceBase {
public:
    BW_CLASS_NAME(GuideService)

    // Where each step ends: the player's x position (world units) for steps 1 to 10; 0 means the step
    // has no such test (step 3 moves on at once).
    static constexpr float kStepEndX[11] = {0, 2, 3, 0, 6, 8, 12, 14, 20, 25, 27};
    static constexpr int32_t kLastStep = 10;
    static constexpr int32_t kFinishedStep = 11;
    static constexpr int32_t kShowOnly = 999;  // taps of a pointer that only shows

    GameService* gameService = nullptr;
    UserDataService* userDataService = nullptr;
    UserData* userData = nullptr;
    UIManager* uIManager = nullptr;
    MapManager* mapManager = nullptr;
    PlayerManager* playerManager = nullptr;
    engine::RectTransform* canvasRtm = nullptr;
    engine::Ref<engine::GameObject> playerTr;

    engine::Ref<UI_GuideMenu> guideMenu;
    int32_t guideSteping = 0;
    engine::Vec2 maskPoint{};
    engine::Subscription guideDB;
    engine::Subscription maskFollowClickPointDB;

    void Init() override {}
    void OnStart() override;

    // One update of the tutorial: set up the stored step when it has not run yet, then test the
    // running step's end against the player's position.
    void OnGuideUpdate();
    void ReSetGuideStep() { guideSteping = 0; }
    // True while the per-frame updates run (a level-1 game with the tutorial not finished).
    bool IsUpdating() const { return guideDB.IsActive(); }

    void SetGuideMenu(int32_t fingerAnim, int32_t maskShape, engine::Vec2 maskPos, engine::Vec2 maskSize,
                      int32_t clickCount, CallBack<> clickCB);
    void SetGuideMenuMinor(int32_t fingerAnim, int32_t maskShape, engine::Vec2 maskPos, engine::Vec2 maskSize,
                           int32_t clickCount, CallBack<> clickCB);
    void SubMaskFollowClickPoint(int32_t maskPointIndex);
    void DeleteMaskFollowClickPointDB() { maskFollowClickPointDB.Dispose(); }
    // Screen pixels (origin lower left) to overlay coordinates (canvas units from the centre).
    engine::Vec2 FixWorldToScreenPoint(engine::Vec2 point) const;

    // Pointer set-ups of the steps and their sub-steps.
    void GuideMove();
    void GuideJoystick();
    void GuideJoystick(CallBack<> success);
    void GuideJoystickAndDeleteMaskFollow();
    void GuideJoystickWardToUp();
    void GuideClickTreeBlock1();
    void GuideClickTreeBlock2();
    void GuideOpenPack();
    void GuideCompositeItem();
    void GuideCompositeSword();
    void GuideClosePack();
    void GuideSelectSword();
    void GuideClickRandomBlock();
    void GuideSelectItem();
    void GuidePlaceBlock();
    void GuideJump();
    void GuideClickSoilBlock1();
    void GuideClickSoilBlock2();
    void GuideSelectSwordNextAttack();
    void GuideAttack();

    // The HUD and the backpack when loaded and open, else none.
    UI_GameProcessing* OpenHud() const;
    UI_Packer* OpenPacker() const;

private:
    void OnGameStateChange(eGameState state);
    bool ShouldRun() const;
    void CloseForLevelEnd();
    void Finish();
    void SetUpStep(int32_t step);
    void StopPlayerInput() const;
    // The overlay position of a marker of the level ("Mask_" + index).
    engine::Vec2 MarkerPoint(int32_t index) const;
    // A pointer on a world marker that follows it: finger 0, 150 × 150, one tap.
    void PointAtMarker(int32_t index, int32_t shape, CallBack<> onTap);
    // Opens the overlay (once) and hands it to `apply` before it opens.
    void WithOverlay(CallBack<UI_GuideMenu*> apply);

    engine::Subscription stateSub_;
    engine::Subscription opening_;
    CallBack<UI_GuideMenu*> pendingMain_, pendingMinor_;
};
