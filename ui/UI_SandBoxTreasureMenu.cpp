/*
 * Offers a choice of starting items before a sandbox world begins. Init collects the item views
 * and toggles, OnOpen fills them from the configured treasures, and SelectedIndex turns the toggle
 * state back into an entry of treasureConfigs. Both buttons end in StartSandBox, but only the path
 * through a paid video adds the chosen item.
 */
#include "ui/UI_SandBoxTreasureMenu.h"

#include "core/GameSounds.h"
#include "data/ConfigService.h"
#include "data/UserDataService.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Toggle.h"
#include "ui/UI_TurntableItem.h"

BW_REGISTER_COMPONENT(UI_SandBoxTreasureMenu);

void UI_SandBoxTreasureMenu::Init() {
    UIRewardWindow::Init();
    continueButton = BindButton("continueButton", [this] { ContinueOnClick(); });
    backButton = BindButton("backButton", [this] { BackOnClick(); });
    itemToggleGroup = FindInWindow("itemToggleGroup");
    if (!itemToggleGroup) {
        engine::Log::Error("UI_SandBoxTreasureMenu: the template has no itemToggleGroup");
        return;
    }
    for (auto& child : itemToggleGroup->children()) {
        auto* view = child->GetComponent<UI_TurntableItem>();
        auto* toggle = child->GetComponent<engine::Toggle>();
        if (!view || !toggle) {
            engine::Log::Error("UI_SandBoxTreasureMenu: {} lacks its item view or toggle", child->name());
            continue;
        }
        // View and toggle are added together, and a child lacking either is skipped in both lists,
        // so one index fits both.
        items.push_back(view);
        toggles.push_back(toggle);
    }
    if (toggles.size() < 2) engine::Log::Error("UI_SandBoxTreasureMenu: the template has fewer than two toggles");
}

void UI_SandBoxTreasureMenu::OnOpen() {
    UIRewardWindow::OnOpen();
    treasureConfigs = configService ? configService->GetSandBoxTreasure() : std::vector<SandBoxTreasureConfig>{};
    // Entries without a view to show them are dropped: five entries and three views leave three.
    // With two entries and three views, the loop below hides the third view.
    if (treasureConfigs.size() > items.size()) treasureConfigs.resize(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        if (i < treasureConfigs.size())
            ShowItemView(items[i], treasureConfigs[i].ItemID, treasureConfigs[i].Count);
        else
            items[i]->gameObject()->SetActive(false);
    }
    // The middle item, or the only one when fewer were drawn.
    size_t chosen = treasureConfigs.size() > 1 ? 1 : 0;
    // With three entries toggle 1 is set, with one entry toggle 0. The check covers a template
    // that yielded too few toggles.
    if (chosen < toggles.size()) toggles[chosen]->SetIsOn(true);
}

void UI_SandBoxTreasureMenu::OnClose() {
    UIRewardWindow::OnClose();
}

int UI_SandBoxTreasureMenu::SelectedIndex() const {
    // Bounding the loop by both lists keeps a result other than -1 valid as an index into
    // treasureConfigs, which GetReward relies on.
    for (size_t i = 0; i < toggles.size() && i < treasureConfigs.size(); ++i)
        if (toggles[i]->isOn()) return static_cast<int>(i);
    return -1;
}

void UI_SandBoxTreasureMenu::ContinueOnClick() {
    RequestVideo([this] { GetReward(); });
}

void UI_SandBoxTreasureMenu::GetReward() {
    // A second answer of the same video, after the world has started, must not start another.
    if (!isOpening) {
        engine::Log::Info("UI_SandBoxTreasureMenu: the kit video paid after the window had closed");
        return;
    }
    // The choice is read before the window closes and the world starts. If it is -1, the world
    // still starts, just without an item.
    int chosen = SelectedIndex();
    CloseSelf();
    StartSandBox();
    if (chosen >= 0 && userDataService) {
        userDataService->AddItem(treasureConfigs[static_cast<size_t>(chosen)].ItemID,
                                 treasureConfigs[static_cast<size_t>(chosen)].Count);
        GameSounds::Reward();
    }
}

void UI_SandBoxTreasureMenu::BackOnClick() {
    CloseSelf();
    StartSandBox();
}
