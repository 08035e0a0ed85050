/*
 * Runs one craft row: it shows what a recipe yields, performs the craft and unlocks the recipe by
 * video or gold. Init finds the services and controls, connects the buttons and draws the row
 * through OnUpdate, which decides whether the craft button works. Both unlock paths meet in
 * ApplyUnlock, which records the recipe, refreshes the unlock buttons and publishes an event. The
 * handlers act on compositeConfig, the recipe last passed to OnUpdate.
 */
#include "ui/UI_CompositeItem.h"

#include <algorithm>
#include <string>

#include "ads/SDKManager.h"
#include "core/GameLanuncher.h"
#include "core/GameSounds.h"
#include "core/GlobalEvent.h"
#include "data/ItemService.h"
#include "data/UserDataService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/util/Log.h"
#include "ui/UIManager.h"
#include "ui/UI_GoldNotEnough.h"
#include "ui/UI_ItemListItem.h"

BW_REGISTER_COMPONENT(UI_CompositeItem);

namespace {
engine::GameObject* Child(engine::GameObject* self, const char* name) {
    engine::GameObject* o = self->FindDeep(name);
    if (!o) engine::Log::Error("{}: the craft row has no '{}'", self->name(), name);
    return o;
}
template <class T> T* ChildComponent(engine::GameObject* self, const char* name) {
    engine::GameObject* o = Child(self, name);
    return o ? o->GetComponent<T>() : nullptr;
}
} // namespace

// Call once per row and use OnUpdate for later changes, since each call adds the click listeners
// again. A child that isn't found is logged and left null, and the code using it checks for that.
void UI_CompositeItem::Init(const ItemCompositeConfig& config) {
    if (auto* l = GameLanuncher::Ins()) {
        uIManager = l->GetManager<UIManager>();
        itemService = l->GetService<ItemService>();
        userDataService = l->GetService<UserDataService>();
        userData = userDataService ? userDataService->userData.get() : nullptr;
    }
    engine::GameObject* self = gameObject();
    clickButton = self->GetComponent<engine::Button>();
    adsUnlockButton = ChildComponent<engine::Button>(self, "adsUnlockButton");
    goldUnlockButton = ChildComponent<engine::Button>(self, "goldUnlockButton");
    goldUnlockText = ChildComponent<engine::Text>(self, "goldUnlockText");
    resultIcon = ChildComponent<engine::Image>(self, "resultIcon");
    resultCountText = ChildComponent<engine::Text>(self, "resultCountText");
    // Ties the listeners to this row's life, because the lambdas capture this.
    engine::LifeToken life = Life();
    if (clickButton) clickButton->onClick.AddListener([this] { OnClickComposite(); }, life);
    if (adsUnlockButton) adsUnlockButton->onClick.AddListener([this] { ADSUnlockBlock(); }, life);
    if (goldUnlockButton) goldUnlockButton->onClick.AddListener([this] { GoldUnlockBlock(); }, life);
    OnUpdate(config);
}

// Unlocks are stored by recipe ID, not by the item produced. Without user data the recipe counts
// as locked.
bool UI_CompositeItem::IsUnlocked() const {
    if (!userData) return false;
    const auto& unlocked = userData->UnlockBlocks;
    return std::find(unlocked.begin(), unlocked.end(), compositeConfig.ID) != unlocked.end();
}

// With ADSUnlock 0 and a cost of 0 the recipe is open without any stored unlock; with a cost of 50
// its ID must be in UnlockBlocks.
bool UI_CompositeItem::IsAvailable() const {
    return IsUnlocked() || (compositeConfig.ADSUnlock != 1 && compositeConfig.GoldUnlockCost <= 0);
}

void UI_CompositeItem::OnUpdate(const ItemCompositeConfig& config) {
    // Stored first, because IsAvailable and UpdateADSButtonState below read the member, not the
    // argument.
    compositeConfig = config;
    UI_ItemListItem::ShowItemSprite(resultIcon, itemService, ItemData{config.ResultID, config.ResultCount});
    bool craftable = false;
    std::string countLabel;
    if (IsAvailable() && userDataService) {
        // Only the first stack of the ingredient counts; later stacks are not added to it.
        const auto& inventory = userDataService->CurrentModeItemData();
        auto first = std::find_if(inventory.begin(), inventory.end(), [&](const ItemData& d) {
            return d.HasData() && d.id == config.NeedItemID;
        });
        // Testing NeedCount above 0 guards the division below. A first stack of 7 with 3 needed
        // gives "x2", the remainder being dropped; a stack of 2 leaves the row grey and the label
        // empty.
        if (first != inventory.end() && config.NeedCount > 0 && first->count >= config.NeedCount) {
            craftable = true;
            countLabel = "x" + std::to_string(first->count / config.NeedCount);
        }
    } else if (!IsAvailable() && config.GoldUnlockCost > 0 && goldUnlockText) {
        goldUnlockText->SetText("x" + std::to_string(config.GoldUnlockCost));
    }
    if (resultIcon) resultIcon->color = craftable ? engine::Color::White() : kUnavailable;
    if (resultCountText) resultCountText->SetText(countLabel);
    if (clickButton) clickButton->SetInteractable(craftable);
    UpdateADSButtonState();
}

// The two offers are independent: a locked recipe with ADSUnlock 1 and a gold cost shows both
// buttons, and an unlocked one shows neither.
void UI_CompositeItem::UpdateADSButtonState() {
    bool unlocked = IsUnlocked();
    if (adsUnlockButton)
        adsUnlockButton->gameObject()->SetActive(compositeConfig.ADSUnlock == 1 && !unlocked);
    if (goldUnlockButton)
        goldUnlockButton->gameObject()->SetActive(!unlocked && compositeConfig.GoldUnlockCost > 0);
}

// Only the presence of the ingredient is tested here. Whether the amount suffices was decided in
// OnUpdate, which leaves the button disabled when the first stack is too small.
void UI_CompositeItem::OnClickComposite() {
    if (!userDataService) return;
    const auto& inventory = userDataService->CurrentModeItemData();
    bool held = std::any_of(inventory.begin(), inventory.end(), [&](const ItemData& d) {
        return d.HasData() && d.id == compositeConfig.NeedItemID;
    });
    if (!held) return;
    // The result first: a result missing from the item table takes nothing.
    if (userDataService->AddItem(compositeConfig.ResultID, compositeConfig.ResultCount)) {
        userDataService->SubItem(compositeConfig.NeedItemID, compositeConfig.NeedCount);
        GameSounds::Craft();
    }
}

void UI_CompositeItem::ADSUnlockBlock() {
    SDKManager* sdk = SDKManager::Ins();
    if (!sdk) {
        engine::Log::Error("UI_CompositeItem: no advertising bridge to unlock recipe {}", compositeConfig.ID);
        return;
    }
    // Reports the click before the video is requested; UnlockBlock reports separately once the
    // reward arrives. Both events carry ResultID, while the unlock itself uses ID.
    sdk->GAEvent("AD_UnlockBlock_Click_" + std::to_string(compositeConfig.ResultID));
    // The answer may come after this row is gone.
    engine::Ref<UI_CompositeItem> self(this);
    sdk->ShowRewardedAds(
        [self] {
            // The Ref gives null once the row is destroyed, and then no unlock is recorded.
            if (UI_CompositeItem* row = self.Get()) row->UnlockBlock();
        },
        nullptr);
}

void UI_CompositeItem::UnlockBlock() {
    if (SDKManager* sdk = SDKManager::Ins())
        sdk->GAEvent("AD_UnlockBlock_" + std::to_string(compositeConfig.ResultID));
    ApplyUnlock();
}

// Too little gold opens the UI_GoldNotEnough window and changes nothing else.
void UI_CompositeItem::GoldUnlockBlock() {
    if (!userDataService) return;
    if (!userDataService->GoldCompare(compositeConfig.GoldUnlockCost)) {
        if (uIManager) uIManager->OpenWindows<UI_GoldNotEnough>();
        return;
    }
    // The cost goes in as a negative amount, so a price of 50 is passed as -50.
    userDataService->AddOnSubGold(-compositeConfig.GoldUnlockCost);
    ApplyUnlock();
}

// The unlock is recorded before the refresh, because UpdateADSButtonState asks IsUnlocked again.
// Colour, count and the craft button's state are not touched here; they change with the next
// OnUpdate.
void UI_CompositeItem::ApplyUnlock() {
    if (userDataService) userDataService->UnlockBlock(compositeConfig.ID);
    UpdateADSButtonState();
    GlobalEvent::Ins().Publish<eGlobalEvent::UI_Packer_UpdateItems>();
}
