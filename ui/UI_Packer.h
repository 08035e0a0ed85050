#pragma once
// The backpack window: the whole inventory of the current mode as a copy of the hotbar row (entries
// 0 to 6) and the backpack grid (entry 7 + k in slot k), where dragging an item onto another slot
// swaps the two entries; beside it the recipes (all of them at a workbench, the hand-made ones
// elsewhere), each a formula line and a craft row with its unlock buttons; and in sandbox games the
// two gift buttons. It closes at every change of the game state away from play, and reports every
// closing to the remote ad control.
//
// Template fields (besides the window fields):
//   "compositeViewItemTemplate": template key of a formula line ("UI_CompositeViewItem")
//   "compositeItemTemplate": template key of a craft row ("UI_CompositeItem")
//   "recipeRowHeight", "recipeRowSpacing": canvas units of one recipe row and the gap (96, 8)
// Controls are found by object name inside the window: pakcerItemRoot, listItemRoot, compositeViewRoot,
// compositeItemRoot, closeButton, gift_0_Button, gift_1_Button, touchItemIcon, compositeGuide,
// compositeSwordGuide; optionally closeCornerButton (a second close button), recipeScroll (the
// UIScrollArea around the recipes), workbenchTitle and handRecipesHint (shown at and away from a
// workbench).
#include <memory>
#include <string>
#include <vector>

#include "data/ItemCompositeConfig.h"
#include "engine/core/Math.h"
#include "engine/core/Stream.h"
#include "ui/UIBase.h"

namespace engine {
class Button;
class GridLayoutGroup;
class Image;
class ObjectTemplate;
class RectTransform;
} // namespace engine
class UI_PackerItem;
class UI_ItemListItem;
class UI_CompositeViewItem;
class UI_CompositeItem;
class UIScrollArea;
class BMSService;
class GameService;
class ItemService;
class UserDataService;
class PlayerManager;

class UI_Packer : public UIBase {
  public:
    BW_CLASS_NAME(UI_Packer)
    void Deserialize(const nlohmann::json& j) override;
    void Init() override;
    void OnOpen() override;
    void OnClose() override;
    void OnDestroy() override;

    int32_t rowCount = 7;
    engine::GameObject* pakcerItemRoot = nullptr;
    engine::GameObject* listItemRoot = nullptr;
    engine::GameObject* compositeViewRoot = nullptr;
    engine::GameObject* compositeItemRoot = nullptr;
    engine::Button* closeButton = nullptr;
    engine::Button* gift_0_Button = nullptr;
    engine::Button* gift_1_Button = nullptr;
    engine::Image* touchItemIcon = nullptr;
    std::shared_ptr<const engine::ObjectTemplate> compositeViewItemTemplate;
    std::shared_ptr<const engine::ObjectTemplate> compositeItemTemplate;
    engine::GameObject* compositeGuide = nullptr;
    engine::GameObject* compositeSwordGuide = nullptr;
    std::vector<UI_PackerItem*> packerItems;
    std::vector<UI_ItemListItem*> itemList;
    std::vector<UI_CompositeViewItem*> compositeViewItems;
    std::vector<UI_CompositeItem*> compositeItems;
    std::vector<ItemCompositeConfig> tempCompositeConfig;
    engine::Vec3 touchItemIconIdlePosition{0, 5000, 0};
    int32_t selectItemDataIndex = 0;
    int32_t replaceItemDataIndex = 0;
    engine::RectTransform* canvasRtm = nullptr;
    bool isInit = false;
    bool isTouchItemDown = false;
    engine::Vec2 touchIconPosition;
    BMSService* bMSService = nullptr;
    GameService* gameService = nullptr;
    ItemService* itemService = nullptr;
    UserDataService* userDataService = nullptr;
    PlayerManager* playerManager = nullptr;

    void CloseSelf();
    void UpdateGiftButtonState();
    void OpenGiftMenu(int32_t giftType);
    void UpdateItems();
    // One frame of drag and drop.
    void OnUpdate();

    // The inventory index a slot object stands for (backpack slot k: k + rowCount, hotbar slot i: i),
    // or -1 when the object is no filled-or-empty slot of either kind.
    int32_t SlotIndexOf(const engine::GameObject* element) const;
    // The recipes listed now (all at a workbench, otherwise the hand-made ones), in table order.
    std::vector<ItemCompositeConfig> ShownRecipes() const;
    // Whether a listed recipe is visible in the current mode.
    bool RecipeVisible(const ItemCompositeConfig& recipe) const;

  private:
    void SetLayoutsEnabled(bool on);
    void EndDrag();
    engine::Vec2 ScreenToCanvas(engine::Vec2 screen) const;

    std::string viewTemplateKey_ = "UI_CompositeViewItem";
    std::string itemTemplateKey_ = "UI_CompositeItem";
    float recipeRowHeight_ = 96;
    float recipeRowSpacing_ = 8;
    engine::Button* closeCornerButton_ = nullptr;
    UIScrollArea* recipeScroll_ = nullptr;
    engine::GameObject* workbenchTitle_ = nullptr;
    engine::GameObject* handRecipesHint_ = nullptr;
    engine::SubscriptionGroup life_;
    engine::Subscription giftOpening_;
};
