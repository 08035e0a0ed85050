/*
 * Runs the lucky wheel from its two assets: it loads and checks the prize rows, picks a slot by
 * weight, describes the prizes for the windows and pays them out. Each slot holds a list of rows,
 * and the player's saved counter for that slot selects the current one, so icons, weights and
 * prizes all follow the same step. A spin has two halves: the GetTurntableResult that fills a
 * reward list draws a slot and remembers it in turntableResult, and the one without arguments pays
 * that slot, advances its counter and forgets it.
 */
#include "ui/TurntableService.h"

#include <set>

#include <nlohmann/json.hpp>

#include "ads/SDKManager.h"
#include "core/GameLanuncher.h"
#include "data/ItemService.h"
#include "data/LanguageService.h"
#include "data/UserDataService.h"
#include "engine/assets/Assets.h"
#include "engine/core/EngineAccess.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "ui/UI_TurntableItem.h"
#include "ui/UI_TurntableReward.h"

using engine::Log;

// "0,0,50" gives type 0, id 0, count 50. The type is not checked against the known kinds, so
// "7,1,1" parses as well and falls to the default case of each switch that handles prizes.
std::optional<TurntablePrize> TurntablePrize::Parse(std::string_view text) {
    std::vector<std::string> parts = SplitText(text, ',');
    if (parts.size() != 3) return std::nullopt;
    auto type = ParseDecimal(parts[0]), id = ParseDecimal(parts[1]), count = ParseDecimal(parts[2]);
    if (!type || !id || !count) return std::nullopt;
    return TurntablePrize{*type, *id, *count};
}

TurntableAssetConfigs TurntableAssetConfigs::Read(const nlohmann::json& asset) {
    TurntableAssetConfigs c;
    struct List {
        const char* name;
        std::vector<std::string>& into;
    };
    // Each entry refers to a field of c, so ReadField fills the result directly. The lists are
    // read independently: one bad list leaves the others usable, while an asset that is not an
    // object logs all three.
    for (List l : {List{"turntableGoldSprites", c.turntableGoldSprites},
                   List{"turntableRootSprites", c.turntableRootSprites},
                   List{"playerSkinSprites", c.playerSkinSprites}}) {
        if (!asset.is_object() || !engine::ReadField(asset, l.name, l.into))
            Log::Error("TurntableAssetConfigs: {} is missing or not a list of sprite names", l.name);
    }
    return c;
}

// The state is reset before the loads are requested, so no callback's count can be wiped
// afterwards. Both callbacks hold this, so the service must outlive the loads.
void TurntableService::Init() {
    asyncLoadDone = false;
    asyncLoadDoneCount = 0;
    turntableResult = -1;
    turntableConfigsDIC.clear();
    auto& assets = engine::CurrentAssets();
    // A load that never arrives keeps start-up waiting; the loading screen names it.
    assets.LoadTextAsync("TurntableConfigs", [this](std::shared_ptr<const std::string> text) {
        if (!text) return;
        ReadTurntableConfigs(*text);
        Log::Info("转盘配置加载完毕");
        LoadDone();
    });
    assets.LoadDataAsync("TurntableAssetConfigs", [this](std::shared_ptr<const nlohmann::json> asset) {
        if (!asset) return;
        ReadTurntableAssetConfigs(*asset);
        LoadDone();
    });
}

void TurntableService::LoadDone() {
    ++asyncLoadDoneCount;
    // Two loads are counted, in whichever order they arrive. A table that arrives but cannot be
    // parsed still counts, because its reader returns normally; only a null result holds the flag
    // back.
    if (asyncLoadDoneCount > 1) asyncLoadDone = true;
}

// Without a launcher the service pointers are left as they were, which is why the methods using
// them check for null.
void TurntableService::OnStart() {
    auto* launcher = GameLanuncher::Ins();
    if (!launcher) return;
    itemService = launcher->GetService<ItemService>();
    userDataService = launcher->GetService<UserDataService>();
}

void TurntableService::ReadTurntableConfigs(const std::string& text) {
    auto rows = ReadTable<TurntableConfig>(text, "TurntableConfigs");
    if (!rows) return;
    std::set<int32_t> ids;
    for (TurntableConfig& row : *rows) {
        // The ID is claimed before the slot is checked, so a row left out for its slot still
        // blocks a later row with the same ID.
        if (!ids.insert(row.ID).second) {
            Log::Error("TurntableConfigs: row ID {} is repeated; the first row of it is kept", row.ID);
            continue;
        }
        if (row.TurntablePoint < 0 || row.TurntablePoint >= turntableCount) {
            Log::Error("TurntableConfigs: row {} names slot {}, the wheel has slots 0 to 7; left out", row.ID,
                       row.TurntablePoint);
            continue;
        }
        if (row.Weights < 0) {
            Log::Error("TurntableConfigs: row {} has the negative weight {}; it counts as 0", row.ID, row.Weights);
            row.Weights = 0;
        }
        for (const std::string& prize : row.Rewards)
            if (!TurntablePrize::Parse(prize))
                Log::Error("TurntableConfigs: row {} prize \"{}\" is not type,id,count; it grants nothing", row.ID,
                           prize);
        // Appending in file order is what gives a row its step number. Prizes that failed to parse
        // stay in the row, and later readers skip them or show them blank.
        turntableConfigsDIC[row.TurntablePoint].push_back(std::move(row));
    }
}

void TurntableService::ReadTurntableAssetConfigs(const nlohmann::json& asset) {
    turntableAssetConfigs = TurntableAssetConfigs::Read(asset);
}

int32_t TurntableService::GetTurntableStep(int32_t id) const {
    auto it = turntableConfigsDIC.find(id);
    if (it == turntableConfigsDIC.end() || it->second.empty()) return 0;
    int32_t counter = userDataService ? userDataService->GetTurntableStep(id) : 0;
    int32_t last = static_cast<int32_t>(it->second.size()) - 1;
    // The counter may run past the table: with three rows, counter 1 gives step 1 and counter 5
    // gives step 2, so the last row repeats from then on.
    return counter < 0 ? 0 : std::min(counter, last);
}

const TurntableConfig* TurntableService::GetCurrentConfig(int32_t id) const {
    auto it = turntableConfigsDIC.find(id);
    if (it == turntableConfigsDIC.end() || it->second.empty()) {
        Log::Error("转盘配置中没有该索引: {}", id);
        return nullptr;
    }
    // The clamped step is a valid index because the list is not empty here. The pointer leads into
    // the stored table, so it must not be kept across another Init.
    return &it->second[static_cast<size_t>(GetTurntableStep(id))];
}

std::vector<std::string> TurntableService::GetTurntableItemRewards(int32_t itemID) const {
    const TurntableConfig* row = GetCurrentConfig(itemID);
    return row ? row->Rewards : std::vector<std::string>{};
}

std::string TurntableService::ListSprite(const std::vector<std::string>& list, int index, const char* listName) const {
    if (index >= 0 && static_cast<size_t>(index) < list.size()) return list[static_cast<size_t>(index)];
    Log::Error("TurntableAssetConfigs: {} has no entry {}", listName, index);
    return {};
}

std::string TurntableService::RecipeSprite(int32_t position) const {
    if (!itemService) return {};
    const auto& recipes = itemService->itemCompositesConfigs;
    // Recipe prizes number the crafting rows from 1: position 1 reads recipes[0], and position
    // equal to the size reads the last row.
    if (position < 1 || static_cast<size_t>(position) > recipes.size()) {
        Log::Error("TurntableService: there is no crafting row {} for a recipe prize", position);
        return {};
    }
    const ItemConfig* item = itemService->GetItemConfig(recipes[static_cast<size_t>(position - 1)].ResultID);
    if (!item) return {};
    const std::string* sprite = itemService->GetBlockSprite(item->BlockSpriteIndex);
    return sprite ? *sprite : std::string();
}

void TurntableService::GetTurntableItemRewardsIconAndCount(int32_t id, std::string& sprite, int32_t& count) const {
    sprite.clear();
    count = 0;
    const TurntableConfig* row = GetCurrentConfig(id);
    if (!row) return;
    const TurntableAssetConfigs& art = turntableAssetConfigs;
    // Anything but a single prize gets a bundle picture and keeps count 0: none or two prizes take
    // the small one, three or more the large one.
    if (row->Rewards.size() != 1) {
        int index = row->Rewards.size() < 3 ? kSmallBundleSprite : kLargeBundleSprite;
        sprite = ListSprite(art.turntableRootSprites, index, "turntableRootSprites");
        return;
    }
    std::optional<TurntablePrize> prize = TurntablePrize::Parse(row->Rewards[0]);
    if (!prize) return;
    count = prize->count;
    switch (prize->type) {
        case TurntablePrize::kGold: {
            // A count of 1 picks pile 0, 10 picks 1, 50 picks 2 and 51 picks 3.
            int pile = prize->count == 1 ? 0 : prize->count <= 10 ? 1 : prize->count <= 50 ? 2 : 3;
            sprite = ListSprite(art.turntableGoldSprites, pile, "turntableGoldSprites");
            break;
        }
        case TurntablePrize::kSkin: sprite = ListSprite(art.turntableRootSprites, kSkinSprite, "turntableRootSprites"); break;
        case TurntablePrize::kRecipe: sprite = RecipeSprite(prize->id); break;
        default: break;
    }
}

void TurntableService::GetTurntableItemRewardsInfo(const std::vector<std::string>& rewards,
                                                   std::vector<std::string>& sprites,
                                                   std::vector<int32_t>& counts) const {
    sprites.clear();
    counts.clear();
    for (const std::string& text : rewards) {
        std::optional<TurntablePrize> prize = TurntablePrize::Parse(text);
        std::string sprite;
        if (prize) {
            switch (prize->type) {
                case TurntablePrize::kRecipe: sprite = RecipeSprite(prize->id); break;
                case TurntablePrize::kSkin:
                    // Here the skin's own picture is looked up, with the prize id as a list index
                    // from 0, unlike the shared skin picture of the wheel icon.
                    sprite = ListSprite(turntableAssetConfigs.playerSkinSprites, prize->id, "playerSkinSprites");
                    break;
                case TurntablePrize::kGold:
                    if (itemService)
                        if (const std::string* s = itemService->GetBlockSprite(kGoldCoinBlockSprite)) sprite = *s;
                    break;
                default: break;
            }
        }
        // An entry is pushed even for an unreadable prize, as an empty name and 0, so index i
        // means the same prize in rewards, sprites and counts.
        sprites.push_back(sprite);
        counts.push_back(prize ? prize->count : 0);
    }
}

RewardTip TurntableService::PrizeTip(const std::vector<std::string>& prizes, const LanguageService* language) const {
    using R = UI_TurntableReward;
    if (!language) return {};
    std::vector<RewardTip> tips;
    for (const std::string& text : prizes) {
        std::optional<TurntablePrize> prize = TurntablePrize::Parse(text);
        if (!prize) continue;
        RewardTip tip;
        switch (prize->type) {
            case TurntablePrize::kGold:
                tip.name = language->GetLanguage(R::kGoldText) + " x" + std::to_string(prize->count);
                break;
            case TurntablePrize::kSkin:
                tip.name = language->GetLanguage(R::kSkinNameBase + prize->id);
                tip.desc = language->GetLanguage(R::kSkinText);
                break;
            case TurntablePrize::kRecipe: {
                const auto* recipes = itemService ? &itemService->itemCompositesConfigs : nullptr;
                // Leaving the switch here keeps the tip unfilled, and the Empty check below is
                // there to drop such tips.
                if (!recipes || prize->id < 1 || static_cast<size_t>(prize->id) > recipes->size()) break;
                tip.item = (*recipes)[static_cast<size_t>(prize->id - 1)].ResultID;
                tip.name = language->GetLanguage(R::kRecipeText) + ": " +
                           language->GetLanguage(R::kItemNameBase + tip.item);
                break;
            }
            default: break;
        }
        if (!tip.Empty()) tips.push_back(std::move(tip));
    }
    // Only a lone surviving tip keeps its description and item. Since unreadable prizes were
    // skipped, a list of two with one bad entry also ends here.
    if (tips.size() == 1) return tips.front();
    // A bundle: its prizes' names on one line, no description.
    RewardTip bundle;
    for (const RewardTip& t : tips) bundle.name += (bundle.name.empty() ? "" : " + ") + t.name;
    return bundle;
}

int32_t TurntableService::TotalWeight() const {
    // Summed in 64 bits because eight int32 weights can exceed the int32 range; the result is
    // capped at INT32_MAX.
    int64_t total = 0;
    for (int32_t slot = 0; slot < turntableCount; ++slot) {
        auto it = turntableConfigsDIC.find(slot);
        if (it == turntableConfigsDIC.end() || it->second.empty()) continue;
        total += it->second[static_cast<size_t>(GetTurntableStep(slot))].Weights;
    }
    return static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
}

int32_t TurntableService::GetTurntableResult(std::vector<std::string>& rewards) {
    // Slots the table lacks weigh nothing; they are named once by the icon lookups.
    auto weightOf = [this](int32_t slot) {
        auto it = turntableConfigsDIC.find(slot);
        if (it == turntableConfigsDIC.end() || it->second.empty()) return 0;
        return it->second[static_cast<size_t>(GetTurntableStep(slot))].Weights;
    };
    int32_t total = TotalWeight();
    int32_t r = engine::Random::Range(0, total);
    int64_t sum = 0;
    for (int32_t slot = 0; slot < turntableCount; ++slot) {
        // The running sum gives each slot a stretch as wide as its weight. With weights 10, 0, 30,
        // a draw of 9 picks slot 0 and a draw of 10 picks slot 2; a slot of weight 0 cannot win.
        sum += weightOf(slot);
        if (r < sum) {
            turntableResult = slot;
            rewards = GetTurntableItemRewards(slot);
            return slot;
        }
    }
    // Reached when no running sum exceeds the draw, as with an empty table. The caller's rewards
    // stay untouched and the result already held is returned, -1 if none is waiting.
    return turntableResult;
}

void TurntableService::GetTurntableResult() {
    // With -1 meaning nothing is waiting, a second call after a payout does nothing.
    if (turntableResult == -1) return;
    const TurntableConfig* row = GetCurrentConfig(turntableResult);
    if (!row || !userDataService) {
        turntableResult = -1;
        return;
    }
    const int32_t rowID = row->ID;
    for (const std::string& text : row->Rewards) {
        std::optional<TurntablePrize> prize = TurntablePrize::Parse(text);
        if (!prize) continue;
        switch (prize->type) {
            // The id passed on is the 1-based crafting row number, not the item that row produces.
            // Recipes and skins ignore the count.
            case TurntablePrize::kRecipe: userDataService->UnlockBlock(prize->id); break;
            case TurntablePrize::kSkin: userDataService->UnlockSkin(prize->id); break;
            case TurntablePrize::kGold: userDataService->AddOnSubGold(prize->count); break;
            default: break;
        }
    }
    // The counter moves only after the prizes are granted, since it decides which row
    // GetCurrentConfig returns. The event below therefore reports the row that was paid, not the
    // next one.
    userDataService->AddTurntableStep(turntableResult);
    turntableResult = -1;
    if (auto* sdk = SDKManager::Ins()) sdk->GAEvent("AD_FortuneWheel_" + std::to_string(rowID));
}
