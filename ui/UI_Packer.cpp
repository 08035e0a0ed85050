/*
 * Shows the inventory in two slot groups, a quick row (itemList) and the bag (packerItems), next
 * to the recipes that can be crafted. Both groups are views on one list: entries below rowCount
 * belong to the quick row and the bag starts at rowCount, a mapping that UpdateItems applies for
 * drawing and SlotIndexOf reverses for dragging. Init builds the rows once, and UpdateItems
 * refills them after each change. OnUpdate runs the drag each frame from press to release and
 * hands the two list indexes to UserDataService, which owns the data.
 */
#include "ui/UI_Packer.h"

#include <nlohmann/json.hpp>

#include "ads/BMSService.h"
#include "core/GameLanuncher.h"
#include "core/GameService.h"
#include "core/GlobalEvent.h"
#include "creatures/PlayerManager.h"
#include "data/ItemService.h"
#include "data/UserDataService.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModule.h"
#include "engine/util/Json.h"
#include "ui/UIManager.h"
#include "ui/UIScrollArea.h"
#include "ui/UI_CompositeItem.h"
#include "ui/UI_CompositeViewItem.h"
#include "ui/UI_GiftMenu.h"
#include "ui/UI_ItemListItem.h"
#include "ui/UI_Joystick.h"
#include "ui/UI_PackerItem.h"

BW_REGISTER_COMPONENT(UI_Packer);

using engine::Vec2;

void UI_Packer::Deserialize(const nlohmann::json& j) {
    UIBase::Deserialize(j);
    engine::ReadField(j, "compositeViewItemTemplate", viewTemplateKey_);
    engine::ReadField(j, "compositeItemTemplate", itemTemplateKey_);
    engine::ReadField(j, "recipeRowHeight", recipeRowHeight_);
    engine::ReadField(j, "recipeRowSpacing", recipeRowSpacing_);
}

void UI_Packer::Init() {
    UIBase::Init();
    // Stays true until the first OnClose, which passes it on to PackerCloseShowRawScreen.
    isInit = true;
    if (auto* l = GameLanuncher::Ins()) {
        bMSService = l->GetService<BMSService>();
        gameService = l->GetService<GameService>();
        itemService = l->GetService<ItemService>();
        userDataService = l->GetService<UserDataService>();
        playerManager = l->GetManager<PlayerManager>();
    }
    canvasRtm = uIManager && uIManager->mainCanvas ? uIManager->mainCanvas->rectTransform() : nullptr;

    pakcerItemRoot = FindInWindow("pakcerItemRoot");
    listItemRoot = FindInWindow("listItemRoot");
    compositeViewRoot = FindInWindow("compositeViewRoot");
    compositeItemRoot = FindInWindow("compositeItemRoot");
    closeButton = Bind<engine::Button>("closeButton");
    gift_0_Button = Bind<engine::Button>("gift_0_Button");
    gift_1_Button = Bind<engine::Button>("gift_1_Button");
    touchItemIcon = Bind<engine::Image>("touchItemIcon");
    compositeGuide = FindInWindow("compositeGuide");
    compositeSwordGuide = FindInWindow("compositeSwordGuide");
    // These two controls are looked up before Bind is called, so a template may leave them out;
    // later uses test for null.
    if (FindInWindow("closeCornerButton")) closeCornerButton_ = Bind<engine::Button>("closeCornerButton");
    if (FindInWindow("recipeScroll")) recipeScroll_ = Bind<UIScrollArea>("recipeScroll");
    workbenchTitle_ = FindInWindow("workbenchTitle");
    handRecipesHint_ = FindInWindow("handRecipesHint");
    if (touchItemIcon) {
        touchItemIcon->raycastTarget = false; // the dragged icon must never hide the slot below it
        if (auto* rt = touchItemIcon->gameObject()->GetComponent<engine::RectTransform>())
            rt->SetAnchoredPosition({touchItemIconIdlePosition.x, touchItemIconIdlePosition.y});
    }

    packerItems.clear();
    if (pakcerItemRoot)
        for (size_t i = 0; i < pakcerItemRoot->childCount(); ++i)
            if (auto* slot = pakcerItemRoot->GetChild(i)->GetComponent<UI_PackerItem>()) {
                // The id is the child's position under the root, while UpdateItems counts
                // positions in packerItems. The two agree as long as no child without a
                // UI_PackerItem comes before a slot, so decorations belong after the slots or
                // elsewhere.
                slot->Init(static_cast<int32_t>(i));
                packerItems.push_back(slot);
            }
    itemList.clear();
    if (listItemRoot)
        for (size_t i = 0; i < listItemRoot->childCount(); ++i)
            if (auto* slot = listItemRoot->GetChild(i)->GetComponent<UI_ItemListItem>()) {
                // The same rule holds for the quick row: id and list position have to match.
                slot->Init(static_cast<int32_t>(i));
                itemList.push_back(slot);
            }

    // One formula line and one craft row per recipe of the table, made once per window instance.
    auto& assets = engine::CurrentAssets();
    compositeViewItemTemplate = assets.LoadTemplateNow(viewTemplateKey_);
    compositeItemTemplate = assets.LoadTemplateNow(itemTemplateKey_);
    if (!compositeViewItemTemplate || !compositeItemTemplate)
        engine::Log::Error("UI_Packer: recipe row templates '{}' / '{}' are missing", viewTemplateKey_,
                           itemTemplateKey_);
    compositeViewItems.clear();
    compositeItems.clear();
    if (itemService && compositeViewItemTemplate && compositeItemTemplate && compositeViewRoot &&
        compositeItemRoot) {
        int index = 0;
        // One pair is made per recipe in the whole table, so any filtered list from ShownRecipes
        // fits. A pair is not bound to its first recipe: UpdateItems gives it another one as the
        // filter changes.
        for (const ItemCompositeConfig& recipe : itemService->itemCompositesConfigs) {
            engine::GameObject* line = compositeViewItemTemplate->Instantiate(compositeViewRoot);
            engine::GameObject* row = compositeItemTemplate->Instantiate(compositeItemRoot);
            auto* view = line ? line->GetComponent<UI_CompositeViewItem>() : nullptr;
            auto* craft = row ? row->GetComponent<UI_CompositeItem>() : nullptr;
            // Stopping before either push keeps both vectors the same length, which UpdateItems
            // relies on when it uses one index for both.
            if (!view || !craft) {
                engine::Log::Error("UI_Packer: the recipe row templates lack their components");
                break;
            }
            line->SetName("CompositeViewItem_" + std::to_string(index));
            row->SetName("CompositeItem_" + std::to_string(index));
            view->Init(recipe);
            craft->Init(recipe);
            compositeViewItems.push_back(view);
            compositeItems.push_back(craft);
            ++index;
        }
    }

    // The listeners capture this, so they are registered with the object's life token. They are
    // added in Init, once per window, and not at each opening, where they would pile up.
    engine::LifeToken life = gameObject()->Life();
    if (closeButton) closeButton->onClick.AddListener([this] { CloseSelf(); }, life);
    if (closeCornerButton_) closeCornerButton_->onClick.AddListener([this] { CloseSelf(); }, life);
    if (gift_0_Button) gift_0_Button->onClick.AddListener([this] { OpenGiftMenu(0); }, life);
    if (gift_1_Button) gift_1_Button->onClick.AddListener([this] { OpenGiftMenu(1); }, life);
    GlobalEvent::Ins().Listen<eGlobalEvent::UI_Packer_UpdateItems>([this] { UpdateItems(); }, life);
    GlobalEvent::Ins().Listen<eGlobalEvent::UI_Packer_UpdateGiftButtonState>([this] { UpdateGiftButtonState(); }, life);
    if (gameService)
        gameService
            ->SubOnGameStateChange([this](const eGameState& s) {
                if (s != eGameState::Processing) CloseSelf();
            })
            .AddTo(life_);
}

void UI_Packer::OnDestroy() {
    life_.Dispose();
    // The pending gift window request is dropped together with the window that made it.
    giftOpening_.Dispose();
    UIBase::OnDestroy();
}

void UI_Packer::OnOpen() {
    UIBase::OnOpen();
    // The grids lay their slots out during the first second only, so later refreshes cost no layout.
    SetLayoutsEnabled(true);
    auto& scheduler = engine::CurrentScheduler();
    scheduler.Delay(1.0f, [this] { SetLayoutsEnabled(false); }).AddTo(comp);
    scheduler.EveryFrame([this] { OnUpdate(); }).AddTo(comp);
    if (userDataService)
        userDataService
            ->SubOnItemListChange([this](const bool&) {
                UpdateItems();
                GlobalEvent::Ins().Publish<eGlobalEvent::CheckPlayerWeapon>();
            })
            .AddTo(comp);
    UpdateGiftButtonState();
    UpdateItems();
    // Comes after UpdateItems, which sets the content height, so the list starts from the top with
    // its new size.
    if (recipeScroll_) recipeScroll_->ScrollTo(0);
}

void UI_Packer::OnClose() {
    UIBase::OnClose();
    // Closing in the middle of a drag drops nothing: the inventory stays as it was and the icon
    // returns to its idle place.
    EndDrag();
    if (bMSService) bMSService->PackerCloseShowRawScreen(isInit);
    isInit = false; // only the first closing of this instance counts as the start
}

void UI_Packer::CloseSelf() {
    CloseWindows(kClassName);
}

void UI_Packer::SetLayoutsEnabled(bool on) {
    for (engine::GameObject* root : {pakcerItemRoot, listItemRoot})
        if (root)
            if (auto* grid = root->GetComponent<engine::GridLayoutGroup>()) grid->SetEnabled(on);
}

void UI_Packer::UpdateGiftButtonState() {
    // Gift buttons need both a sandbox game and a true gift state; outside the sandbox both are
    // hidden whatever the record says.
    bool sandBox = gameService && gameService->isSandBox;
    if (gift_0_Button)
        gift_0_Button->gameObject()->SetActive(sandBox && userDataService &&
                                               userDataService->GetGiftState(0));
    if (gift_1_Button)
        gift_1_Button->gameObject()->SetActive(sandBox && userDataService &&
                                               userDataService->GetGiftState(1));
}

void UI_Packer::OpenGiftMenu(int32_t giftType) {
    if (!uIManager) return;
    // The gift window takes its type before it opens.
    giftOpening_.Dispose();
    giftOpening_ = uIManager->OpenWindowsAsync<UI_GiftMenu>().Subscribe([giftType](UI_GiftMenu* w) {
        if (w) w->giftType = giftType;
    });
}

std::vector<ItemCompositeConfig> UI_Packer::ShownRecipes() const {
    std::vector<ItemCompositeConfig> shown;
    if (!itemService) return shown;
    // At a workbench the whole table is listed; elsewhere just the recipes with Manual equal to 1.
    // Table order is kept, and the level limit is left to RecipeVisible.
    bool atWorkbench = playerManager && playerManager->playerInWorkbench;
    for (const ItemCompositeConfig& r : itemService->itemCompositesConfigs)
        if (atWorkbench || r.Manual == 1) shown.push_back(r);
    return shown;
}

bool UI_Packer::RecipeVisible(const ItemCompositeConfig& recipe) const {
    // The sandbox ignores level limits. In level play a recipe with any LimitLevel other than 0
    // stays hidden.
    return (gameService && gameService->isSandBox) || recipe.LimitLevel == 0;
}

void UI_Packer::UpdateItems() {
    if (!userDataService) return;
    std::vector<ItemData>& inventory = userDataService->CurrentModeItemData();
    for (size_t k = 0; k < packerItems.size(); ++k) {
        // The bag continues where the quick row ends: if rowCount were 9, bag slot 0 would draw
        // entry 9 and slot 4 entry 13. Slots past the end of the list are not updated and keep
        // their last picture.
        size_t entry = k + static_cast<size_t>(rowCount);
        if (entry < inventory.size()) packerItems[k]->OnUpdate(inventory[entry]);
    }
    for (size_t i = 0; i < itemList.size() && i < inventory.size(); ++i)
        itemList[i]->OnUpdate(inventory[i]);

    // Built again on each refresh, because the player may have walked up to a workbench or left
    // it.
    tempCompositeConfig = ShownRecipes();
    int visible = 0;
    for (size_t i = 0; i < compositeItems.size(); ++i) {
        bool show = false;
        // A recipe that fails RecipeVisible still takes up its pair, which is switched off; pairs
        // past the end of the list are switched off too. With 10 pairs, 6 listed recipes and 2 of
        // them limited, 4 stay active.
        if (i < tempCompositeConfig.size()) {
            compositeViewItems[i]->OnUpdate(tempCompositeConfig[i]);
            compositeItems[i]->OnUpdate(tempCompositeConfig[i]);
            show = RecipeVisible(tempCompositeConfig[i]);
        }
        compositeViewItems[i]->gameObject()->SetActive(show);
        compositeItems[i]->gameObject()->SetActive(show);
        // Counts active rows, not listed recipes, so the scroll area gets no empty space for
        // hidden ones.
        visible += show ? 1 : 0;
    }
    bool atWorkbench = playerManager && playerManager->playerInWorkbench;
    if (workbenchTitle_) workbenchTitle_->SetActive(atWorkbench);
    if (handRecipesHint_) handRecipesHint_->SetActive(!atWorkbench);
    if (recipeScroll_)
        recipeScroll_->SetContentHeight(
            visible > 0
                ? static_cast<float>(visible) * (recipeRowHeight_ + recipeRowSpacing_) - recipeRowSpacing_
                : 0.0f);
}

// ---- drag and drop ---------------------------------------------------------------------------------

int32_t UI_Packer::SlotIndexOf(const engine::GameObject* element) const {
    // Returns an index into the inventory list, not a slot id: with a rowCount of 9, bag slot 2
    // gives 11 and quick slot 2 gives 2. A null element, or one that is no slot, gives -1.
    if (!element) return -1;
    const std::string& name = element->name();
    // The object's name picks the group before its component is read, so slots in the template
    // must keep "PackerItem" or "ItemListItem" in their names.
    if (name.find("PackerItem") != std::string::npos) {
        if (auto* slot = element->GetComponent<UI_PackerItem>()) return slot->id + rowCount;
    } else if (name.find("ItemListItem") != std::string::npos) {
        if (auto* slot = element->GetComponent<UI_ItemListItem>()) return slot->id;
    }
    return -1;
}

Vec2 UI_Packer::ScreenToCanvas(Vec2 screen) const {
    Vec2 screenSize{static_cast<float>(engine::Screen::width), static_cast<float>(engine::Screen::height)};
    // Without a main canvas the screen size stands in for it, so both sizes passed to ToCanvas are
    // equal.
    Vec2 canvas = uIManager && uIManager->mainCanvas ? uIManager->mainCanvas->size() : screenSize;
    return UI_Joystick::ToCanvas(screen, canvas, screenSize);
}

void UI_Packer::EndDrag() {
    isTouchItemDown = false;
    if (!touchItemIcon) return;
    auto* rt = touchItemIcon->gameObject()->GetComponent<engine::RectTransform>();
    Vec2 idle{touchItemIconIdlePosition.x, touchItemIconIdlePosition.y};
    // OnUpdate calls this in each frame without a drag, so the position is written only when the
    // icon is away from its idle place.
    if (rt && rt->GetAnchoredPosition() != idle) rt->SetAnchoredPosition(idle);
}

void UI_Packer::OnUpdate() {
    const engine::Input& input = engine::CurrentInput();
    auto* ui = engine::UiModule::Get();
    if (!ui || !userDataService) return;
    // While a finger is down the mouse is ignored, and of several fingers only touch 0 is
    // followed.
    const bool touches = input.touchCount() > 0;
    Vec2 pointer = touches ? input.GetTouch(0).position : input.mousePosition();
    bool pressed =
        touches ? input.GetTouch(0).phase == engine::TouchPhase::Began : input.GetMouseButtonDown(0);
    // A canceled touch counts as a release too, otherwise the drag would go on after the system
    // has taken the touch away.
    bool released = touches ? (input.GetTouch(0).phase == engine::TouchPhase::Ended ||
                               input.GetTouch(0).phase == engine::TouchPhase::Canceled)
                            : input.GetMouseButtonUp(0);

    if (pressed) {
        // The topmost element decides, so a slot covered by something else that catches rays
        // cannot be picked up.
        if (engine::GameObject* element = ui->events().RaycastTopmost(pointer)) {
            touchIconPosition = pointer;
            int32_t index = SlotIndexOf(element);
            const ItemData* held = nullptr;
            if (auto* p = element->GetComponent<UI_PackerItem>(); p && index >= 0)
                held = &p->itemData;
            else if (auto* h = element->GetComponent<UI_ItemListItem>(); h && index >= 0)
                held = &h->itemData;
            // An empty slot starts no drag. The source index is stored here and stays fixed until
            // the release.
            if (held && held->HasData()) {
                UI_ItemListItem::ShowItemSprite(touchItemIcon, itemService, *held);
                isTouchItemDown = true;
                selectItemDataIndex = index;
            }
        }
    }

    // Also runs in the frame of the press, so the icon jumps from its idle place to the pointer at
    // once.
    if (isTouchItemDown) {
        if (auto* rt =
                touchItemIcon ? touchItemIcon->gameObject()->GetComponent<engine::RectTransform>() : nullptr)
            rt->SetAnchoredPosition(ScreenToCanvas(pointer));
        touchIconPosition = pointer;
    } else {
        EndDrag();
    }

    if (released && isTouchItemDown) {
        // The icon lies under the pointer at this moment; the ray reaches the slot below because
        // Init turned off its raycastTarget.
        int32_t target = SlotIndexOf(ui->events().RaycastTopmost(touchIconPosition));
        // A release outside the slots gives -1 and leaves the inventory alone; the item simply
        // stays in its old slot.
        if (target >= 0) {
            replaceItemDataIndex = target;
            // The data changes first, because the redraw and both events that follow have their
            // receivers look at the new arrangement.
            userDataService->ReplaceItemData(selectItemDataIndex, target);
            UpdateItems();
            GlobalEvent::Ins().Publish<eGlobalEvent::UI_GameProcessing_UpdateItem>(userDataService->GetCurrentSelectID());
            GlobalEvent::Ins().Publish<eGlobalEvent::CheckPlayerWeapon>();
        }
        // Ends the drag after any release, whether or not it hit a slot, so the next press starts
        // fresh.
        EndDrag();
    }
}
