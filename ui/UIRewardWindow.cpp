/*
 * Looks up the item services once in Init, then serves the windows that give items away.
 * ShowItemView gets its picture through ItemSprite, so both depend on Init having found
 * itemService.
 */
#include "ui/UIRewardWindow.h"

#include "ads/SDKManager.h"
#include "core/GameLanuncher.h"
#include "data/ConfigService.h"
#include "data/ItemService.h"
#include "engine/core/GameObject.h"
#include "ui/UI_TurntableItem.h"

void UIRewardWindow::Init() {
    UIGameWindow::Init();
    if (GameLanuncher* l = GameLanuncher::Ins()) {
        itemService = l->GetService<ItemService>();
        configService = l->GetService<ConfigService>();
    }
}

// A missing service, row or picture all end in the same null sprite, hence one log line and an
// empty name.
std::string UIRewardWindow::ItemSprite(int32_t itemID) const {
    const ItemConfig* row = itemService ? itemService->GetItemConfig(itemID) : nullptr;
    const std::string* sprite = row ? itemService->GetBlockSprite(row->BlockSpriteIndex) : nullptr;
    if (!sprite) {
        engine::Log::Error("{}: item {} has no picture to show", ClassName(), itemID);
        return {};
    }
    return *sprite;
}

// An unknown item still shows its view, with an empty sprite name.
void UIRewardWindow::ShowItemView(UI_TurntableItem* view, int32_t itemID, int32_t count) const {
    if (!view) return;
    view->gameObject()->SetActive(true);
    view->Init(itemID);
    view->OnUpdateItem(ItemSprite(itemID), count, true);
}

void UIRewardWindow::RequestVideo(std::function<void()> onWatched) const {
    if (auto* sdk = SDKManager::Ins()) sdk->ShowRewardedAds(WhileAlive(std::move(onWatched)), nullptr);
}
