#pragma once
// The lucky wheel: its table of eight slots with a ladder of steps each, its prize art, the weighted
// draw over the slots' current steps, the grant of a drawn prize and the pictures the wheel and its
// prize list show. The player record keeps how far each slot has climbed.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/ServiceBase.h"
#include "ui/TurntableConfig.h"

class ItemService;
class LanguageService;
class UserDataService;
struct RewardTip;

class TurntableService : public ServiceBase {
public:
    BW_CLASS_NAME(TurntableService)
    static constexpr int32_t turntableCount = 8;
    // Indices into turntableRootSprites.
    static constexpr int kSmallBundleSprite = 0, kLargeBundleSprite = 1, kSkinSprite = 2;
    static constexpr int32_t kGoldCoinBlockSprite = 401;

    std::map<int32_t, std::vector<TurntableConfig>> turntableConfigsDIC;
    TurntableAssetConfigs turntableAssetConfigs;
    UserDataService* userDataService = nullptr;
    ItemService* itemService = nullptr;
    int32_t asyncLoadDoneCount = 0;
    int32_t turntableResult = -1;  // drawn and not yet granted; -1 when none

    void Init() override;
    void OnStart() override;
    void ReadTurntableConfigs(const std::string& text);
    void ReadTurntableAssetConfigs(const nlohmann::json& asset);

    // The step slot `id` stands at: its counter, held at the slot's last row.
    int32_t GetTurntableStep(int32_t id) const;
    // The row of that step; none (logged) for a slot the table lacks.
    const TurntableConfig* GetCurrentConfig(int32_t id) const;
    // The prizes of the slot's current step; empty (logged) for a slot the table lacks.
    std::vector<std::string> GetTurntableItemRewards(int32_t itemID) const;
    // The wheel's picture and count of the slot's current step.
    void GetTurntableItemRewardsIconAndCount(int32_t id, std::string& sprite, int32_t& count) const;
    // One picture and count per prize string, for the prize list.
    void GetTurntableItemRewardsInfo(const std::vector<std::string>& rewards, std::vector<std::string>& sprites,
                                     std::vector<int32_t>& counts) const;
    // What the tooltip says over a slot or prize showing these prizes: "Gold x" + amount, a skin's
    // name ("New skin" below), "New recipe: " + the item's name (its description below); a bundle
    // names its prizes side by side. Empty for an empty or unreadable list.
    RewardTip PrizeTip(const std::vector<std::string>& prizes, const LanguageService* language) const;
    // Sum of the current steps' weights; 0 means there is nothing left to draw.
    int32_t TotalWeight() const;

    // The weighted draw: the slot won, with its prizes in `rewards`. With no weight left `rewards`
    // stays empty and the previous result is answered.
    int32_t GetTurntableResult(std::vector<std::string>& rewards);
    // Grants the drawn slot's prizes, moves the slot a step up and reports the win.
    void GetTurntableResult();

private:
    void LoadDone();
    // The block sprite of what crafting row number `position` (from 1) makes; none when unknown.
    std::string RecipeSprite(int32_t position) const;
    std::string ListSprite(const std::vector<std::string>& list, int index, const char* listName) const;
};
