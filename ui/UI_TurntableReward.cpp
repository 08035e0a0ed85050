/*
 * Shows the prizes of one spin in a fixed set of views taken from the template. The opener stores
 * the prize strings in showRewards before OnOpen runs; OnOpen then has TurntableService turn them
 * into pictures and counts, and each string is parsed once more for its caption. Views without a
 * prize are switched off, and prizes beyond the number of views are not shown.
 */
#include "ui/UI_TurntableReward.h"

#include "core/GameLanuncher.h"
#include "data/ItemService.h"
#include "data/LanguageService.h"
#include "engine/core/GameObject.h"
#include "ui/TurntableService.h"
#include "ui/UI_TurntableItem.h"

BW_REGISTER_COMPONENT(UI_TurntableReward);

void UI_TurntableReward::Init() {
    UIGameWindow::Init();
    if (auto* l = GameLanuncher::Ins()) turntableService = l->GetService<TurntableService>();
    root = FindInWindow("root");
    if (!root) engine::Log::Error("UI_TurntableReward: the template has no root for the prize views");
    turntableItems.clear();
    if (root)
        for (const auto& child : root->children())
            if (auto* item = child->GetComponent<UI_TurntableItem>()) turntableItems.push_back(item);
    continueButton = BindButton("continueButton", [this] { CloseSelf(); });
}

void UI_TurntableReward::OnOpen() {
    UIGameWindow::OnOpen();
    UpdateRewardItems();
}

void UI_TurntableReward::OnClose() { UIGameWindow::OnClose(); }

void UI_TurntableReward::UpdateRewardItems() {
    std::vector<std::string> sprites;
    std::vector<int32_t> counts;
    // The three lists are read by one index below, so the service has to return one sprite and one
    // count per prize, in the order of showRewards. Without the service the lists stay empty and
    // every view is hidden.
    if (turntableService) turntableService->GetTurntableItemRewardsInfo(showRewards, sprites, counts);
    for (size_t i = 0; i < turntableItems.size(); ++i) {
        UI_TurntableItem* view = turntableItems[i];
        bool shown = i < sprites.size();
        view->gameObject()->SetActive(shown);
        if (!shown) continue;
        view->OnUpdateItem(sprites[i], counts[i], true);
        view->SetName(Caption(showRewards[i]));
        // PrizeTip takes a list of prizes; a list of one gives each view the tooltip of its own
        // prize.
        if (turntableService) view->tip = turntableService->PrizeTip({showRewards[i]}, languageService);
    }
}

// Builds the caption from text ids. A skin prize with id 4 gives the "New skin" line and below it
// text 2000 + 4 = 2004. A string that does not parse, a missing language service or a prize type
// not handled here gives an empty caption.
std::string UI_TurntableReward::Caption(const std::string& text) const {
    std::optional<TurntablePrize> prize = TurntablePrize::Parse(text);
    if (!prize || !languageService) return {};
    switch (prize->type) {
        case TurntablePrize::kGold: return languageService->GetLanguage(kGoldText);
        case TurntablePrize::kSkin:
            return languageService->GetLanguage(kSkinText) + "\n" + languageService->GetLanguage(kSkinNameBase + prize->id);
        case TurntablePrize::kRecipe: {
            const ItemService* items = turntableService ? turntableService->itemService : nullptr;
            const auto* recipes = items ? &items->itemCompositesConfigs : nullptr;
            std::string caption = languageService->GetLanguage(kRecipeText);
            // Recipe ids count from 1 while the table counts from 0, so id 3 reads entry 2, and
            // the item name is text 1000 + its ResultID. An id outside the table, or no table,
            // leaves just the "New recipe" line.
            if (recipes && prize->id >= 1 && static_cast<size_t>(prize->id) <= recipes->size())
                caption += "\n" + languageService->GetLanguage(
                                      kItemNameBase + (*recipes)[static_cast<size_t>(prize->id - 1)].ResultID);
            return caption;
        }
        default: return {};
    }
}

void UI_TurntableReward::CloseSelf() { UIGameWindow::CloseSelf(); }
