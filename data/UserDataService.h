#pragma once
// Owns the player record: reads it at start-up, hands it out, saves it at the fixed save moments,
// and offers the operations on gold, level rewards, skins, recipes, gifts, tutorial, the lucky
// wheel and the two inventories.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ServiceBase.h"
#include "data/LevelRewardConfig.h"
#include "data/UserData.h"
#include "engine/core/Math.h"
#include "engine/core/Stream.h"

class ItemService;
class GameService;
class WorldRoots;
class PoolManager;
class PlayerSide;

class UserDataService : public ServiceBase {
public:
    BW_CLASS_NAME(UserDataService)
    static constexpr const char* PlayerPrefUserDataKey = "UserDatas";
    // Stored text that could not be read is kept under this prefix plus a time stamp.
    static constexpr const char* UnreadableKeyPrefix = "UserDatas.unreadable.";

    // The one record; other parts keep pointers to this same object for the whole run.
    std::unique_ptr<UserData> userData = std::make_unique<UserData>();
    std::map<int32_t, LevelRewardConfig> levelRewardDIC;
    ItemService* itemService = nullptr;
    GameService* gameService = nullptr;
    WorldRoots* mapManager = nullptr;
    PoolManager* poolManager = nullptr;
    PlayerSide* playerManager = nullptr;

    void Init() override;
    void OnStart() override;

    // Persistence. Also called when the program quits or goes to the background.
    void SaveUserData();
    // The record's text for a write that also carries the saved world, so both land in one
    // transaction; none when this run may not overwrite the stored record.
    std::optional<std::string> RecordTextToSave() const;

    // Gold.
    bool GoldCompare(int32_t value) const { return userData->gold >= value; }
    void AddOnSubGold(int32_t value);
    engine::Subscription SubGoldChange(std::function<void(const int32_t&)> fn) {
        return goldChangeStream->Subscribe(std::move(fn));
    }

    // Level and rewards.
    int32_t GetLevel() const { return userData->level; }
    void AddOnSubLevel(int32_t level, bool isDouble);
    void GetCurrentLevelReward(bool isDouble);
    int32_t GetLevelReward(int32_t level) const;
    int32_t GetLevelRandomBlockCount(int32_t level) const;
    int32_t GetLevelMonsterCount(int32_t level) const;
    std::vector<LevelTreasure> GetLevelTreasure(int32_t level) const;
    bool GetLevelTreasureState(int32_t level) const;
    void SetLevelTreasureState(int32_t level);

    // Skins.
    bool HasSkin(int32_t skinID) const;
    int32_t CurrentSelectSkinID() const { return userData->currentSkin; }
    void SetCurrentSelectSkin(int32_t value);
    void UnlockSkin(int32_t value);

    // Recipes.
    void UnlockBlock(int32_t blockID);

    // Gifts, types 0 and 1.
    int32_t GetGiftWatchADSCount(int32_t giftType) const;
    int32_t AddGiftWatchADSCount(int32_t giftType, int32_t value);
    void ReSetGiftWatchADSCount(int32_t giftType);
    void ReSetGiftWatchADSCount();
    bool GetGiftState(int32_t giftType) const;
    bool SetGiftState(int32_t giftType, bool value);
    void ReSetGiftState();

    // Tutorial.
    bool IsGuideIng() const { return !userData->guideComplete && userData->isGuideing; }
    void CheckOnReSetGuideStep();
    // Sets the record to take the tutorial from step 1 and saves it.
    void ArmTutorial();

    // Lucky wheel, entries 0 to 7.
    int32_t GetTurntableStep(int32_t id) const;
    void AddTurntableStep(int32_t id);

    // Inventory: the level list, or the sandbox list during a sandbox game.
    std::vector<ItemData>& CurrentModeItemData();
    bool AddItem(int32_t itemID, int32_t count);
    // True when at least one unit of the item fits the current inventory: a slot already holds it
    // (stackable) or a slot is empty.
    bool HasRoomFor(int32_t itemID);
    void SubItem(int32_t itemID, int32_t count);
    void SubItem(const ItemData& data, int32_t count) { SubItem(data.id, count); }
    void ReplaceItemData(int32_t xIndex, int32_t yIndex);
    void ClearItemData(bool isSandbox);
    void SetCurrentSelectItemID(int32_t id);
    int32_t GetCurrentSelectID() const { return userData->curSelectItemID; }
    ItemData GetCurrentSelectItemData();
    engine::Subscription SubOnItemListChange(std::function<void(const bool&)> fn) {
        return itemListOnChangeed->Subscribe(std::move(fn));
    }

    // Where items that do not fit are put down: the player character's position.
    engine::Vec3 PlayerPosition() const;

private:
    void ReadStoredRecord();
    // Values the game never writes, mended to the nearest safe one.
    void CheckStoredValues();
    void KeepUnreadable(const std::string& text, const std::string& why);
    void LoadLevelRewards(const std::string& text);
    void DropAtPlayer(int32_t itemID, int32_t count);
    const LevelRewardConfig* FindLevelReward(int32_t level) const;

    std::unique_ptr<engine::Subject<bool>> itemListOnChangeed = std::make_unique<engine::Subject<bool>>();
    std::unique_ptr<engine::Subject<int32_t>> goldChangeStream = std::make_unique<engine::Subject<int32_t>>();
    engine::SubscriptionGroup timers_;
    // False when unreadable stored text could not be kept aside: it is then not overwritten.
    bool saveAllowed_ = true;
};
