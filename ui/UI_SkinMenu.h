#pragma once
// The skin shop: one cell per skin with its lock and in-use marks, the tapped skin as a large
// figure, exactly the buttons that fit that skin (wear it, unlock it with a video, buy it with gold,
// or win it on the lucky wheel), and the gold, live. Back draws a new skin offer on the main menu;
// the player character puts on the worn skin when the shop closes.
//
// Controls found by object name: skinItemRoot (its children, in order, are the cells of skins
// 0, 1, 2, ...), skinView (a UIFigureView, parent of the preview figure), skinIdleRoot (not used),
// backButton, adUnlockButton, selectSkinButton, goldUnlockButton, toTurntableButton,
// goldUnlockText, goldText; optionally skinNameText (the previewed skin's name, text 2000 + skin).
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "ui/UIGameWindow.h"

class UI_SkinItem;

class UI_SkinMenu : public UIGameWindow {
  public:
    BW_CLASS_NAME(UI_SkinMenu)
    static constexpr float kSkinFigureScale = 200;
    static constexpr int kSkinNameTextBase = 2000;

    void Init() override;
    void OnOpen() override;
    void OnClose() override;

    engine::GameObject* skinItemRoot = nullptr;
    engine::GameObject* skinView = nullptr;
    engine::GameObject* skinIdleRoot = nullptr;
    engine::Button* backButton = nullptr;
    engine::Button* adUnlockButton = nullptr;
    engine::Button* selectSkinButton = nullptr;
    engine::Button* goldUnlockButton = nullptr;
    engine::Button* toTurntableButton = nullptr;
    engine::Text* goldUnlockText = nullptr;
    engine::Text* goldText = nullptr;
    engine::Text* skinNameText = nullptr;
    int32_t currentSelectSkin = -1;
    std::vector<UI_SkinItem*> skinItems;
    engine::Ref<engine::GameObject> currentSkinInstance;

    void UpdateMenuInfo(int32_t selectID, bool repeating);
    void UpdateButtonState();
    void UpdateSkinView(int32_t selectID);
    void UnLoadSkinInstance();
    void ADUnLockSkinOnClick();
    void UnLockSkin();
    void SelectSkinOnClick();
    void GoldUnlockSkinOnClick();
    void ToTurntableOnClick();
    void BackOnClick();
    void CloseSelf();

  private:
    void OnSkinFigure(engine::GameObject* figure, int request);
    static void SetShown(engine::Button* b, bool shown);
    // Counts figure requests: only the figure of the latest one is kept.
    int skinRequest_ = 0;
};
