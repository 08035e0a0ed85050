/*
 * Holds the player record in memory, loads it from the key-value store and carries out the changes
 * the game asks for. Init reads and mends the record and starts loading the reward table; OnStart
 * then looks up the other services and prepares the record for this run. Gold and item changes are
 * announced on two streams. Some operations save at once, while others change memory only and
 * depend on a later SaveUserData. Stored text that cannot be read fully is copied aside before it
 * may be overwritten, and a failed copy turns saving off.
 */
#include "data/UserDataService.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <limits>

#include "ads/SDKManager.h"
#include "core/GameLanuncher.h"
#include "core/GameService.h"
#include "core/GameSettings.h"
#include "core/GameSounds.h"
#include "data/ItemService.h"
#include "data/SkinServices.h"
#include "engine/assets/Assets.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/FrameTimes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scheduler.h"
#include "engine/input/Input.h"
#include "engine/util/Log.h"
#include "engine/util/PlayerPrefs.h"
#include "data/WorldSides.h"
#include "world/PoolManager.h"

using engine::Log;

namespace {

constexpr int32_t kHotbarLast = 6;
constexpr int32_t kDebugLevel = 50;

// Callers add or multiply in 64 bits and clamp here, since signed 32-bit overflow is undefined:
// 2147483647 + 1 stays 2147483647.
int32_t Saturate(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                     std::numeric_limits<int32_t>::max()));
}


// Indexes come from callers or from the stored record, and the vector's own [] does not check
// them, so the gift, wheel and slot code asks here first.
template <class T>
bool InRange(const std::vector<T>& list, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < list.size();
}

} // namespace

void UserDataService::Init() {
    asyncLoadDone = false;
    ReadStoredRecord();

    // Emptied before loading, because LoadLevelRewards keeps the row already present; after a
    // second Init, old rows would win over the new ones.
    levelRewardDIC.clear();
    Log::Info("UserDataService 开始加载闯关奖励配置");
    // The callback captures this and may run after Init has returned, so the service must stay
    // alive until the text arrives.
    engine::CurrentAssets().LoadTextAsync("LevelRewardConfig", [this](std::shared_ptr<const std::string> text) {
        // A missing table keeps start-up waiting; the loading screen names it.
        if (!text) return;
        Log::Info("UserDataService 闯关奖励配置加载完毕");
        // Loading counts as done even when the text proves not to be a table: LoadLevelRewards
        // then leaves the map empty, and the reward getters answer 0.
        LoadLevelRewards(*text);
        asyncLoadDone = true;
    });
}

// Each path assigns into the existing record instead of replacing the pointer, because other parts
// hold on to that object. No stored key gives a new record, text that is not a JSON object is kept
// aside and gives a new record, and an object with some bad fields keeps the good ones. Only the
// last path needs CheckStoredValues, as a new record already has level 1 and skin 0.
void UserDataService::ReadStoredRecord() {
    engine::KeyValueStore& store = engine::PlayerPrefs::Store();
    if (!store.Has(PlayerPrefUserDataKey)) {
        *userData = UserData();
        return;
    }
    std::string text = store.GetString(PlayerPrefUserDataKey);
    auto json = engine::ParseJson(text, "the stored player record");
    if (!json || !json->is_object()) {
        // The copy is made before a save can put the new record under the same key.
        KeepUnreadable(text, !json ? "not valid JSON" : "not a JSON object");
        *userData = UserData();
        return;
    }
    std::vector<std::string> rejected;
    *userData = UserData::FromJson(*json, &rejected);
    if (!rejected.empty()) {
        std::string names;
        for (const std::string& name : rejected) names += (names.empty() ? "" : ", ") + name;
        Log::Error("UserDatas: {} could not be read and keep the value of a new record", names);
        // What was there is kept, so nothing the player owned is lost for good.
        KeepUnreadable(text, "fields of the wrong type");
    }
    CheckStoredValues();
}

// Mends the record in memory only; the corrected values reach the store with the next save.
void UserDataService::CheckStoredValues() {
    UserData& d = *userData;
    if (d.level < 1) {
        Log::Error("UserDatas: the stored level {} is below 1; level 1 is played", d.level);
        d.level = 1;
    }
    // A skin the player does not own, or one without a figure, would leave the hero invisible.
    std::string figure = SkinServices::SkinTemplateKey(d.currentSkin + 1);
    // Skin 0 is exempt because it is the fallback itself. Template numbers are one above skin
    // numbers, so skin 3 needs the template Varrow04.
    if (d.currentSkin != 0 &&
        (!HasSkin(d.currentSkin) || !engine::CurrentAssets().Exists(engine::AssetKind::Template, figure))) {
        Log::Error("UserDatas: the worn skin {} is {}; skin 0 is worn", d.currentSkin,
                   HasSkin(d.currentSkin) ? "without a figure" : "not owned");
        d.currentSkin = 0;
    }
}

void UserDataService::KeepUnreadable(const std::string& text, const std::string& why) {
    engine::KeyValueStore& store = engine::PlayerPrefs::Store();
    std::optional<std::string> kept = store.KeepAside(UnreadableKeyPrefix, text);
    if (!kept) {
        // From here on RecordTextToSave gives no text, which keeps the only copy of the old record
        // from being overwritten. Nothing sets the flag back during the run.
        saveAllowed_ = false;
        Log::Error("UserDatas: the stored record ({}) could not be copied aside; it is left as it is and this run "
                   "saves nothing",
                   why);
        return;
    }
    Log::Error("UserDatas: the stored record is unreadable ({}); it is kept under {}", why, *kept);
}

void UserDataService::LoadLevelRewards(const std::string& text) {
    auto rows = ReadTable<LevelRewardConfig>(text, "LevelRewardConfig");
    if (!rows) return;
    for (const LevelRewardConfig& row : *rows) {
        if (levelRewardDIC.count(row.Level)) {
            Log::Error("LevelRewardConfig: level {} has a second row; the first is kept", row.Level);
            continue;
        }
        std::vector<std::string> faults;
        // Parsed here only to report faults while loading; the result is dropped. The row is
        // stored with its text even when faulty, and GetLevelTreasure parses it again on demand.
        ParseLevelTreasure(row.Treasure, &faults);
        for (const std::string& fault : faults) Log::Error("LevelRewardConfig: level {}: {}", row.Level, fault);
        levelRewardDIC.emplace(row.Level, row);
    }
}

void UserDataService::OnStart() {
    // Without a launcher these pointers stay null. The item and position methods below therefore
    // test the ones they use.
    if (auto* launcher = GameLanuncher::Ins()) {
        gameService = launcher->GetService<GameService>();
        itemService = launcher->GetService<ItemService>();
        mapManager = launcher->GetManager<WorldRoots>();
        poolManager = launcher->GetManager<PoolManager>();
        playerManager = launcher->GetManager<PlayerSide>();
    }

    UserData& d = *userData;
    // The flag is cleared and saved at once, so the next start takes the other branch and treats
    // the player as a returning one.
    if (d.isNewUserOnAddItem) {
        d.isNewUserOnAddItem = false;
        SaveUserData();
    } else {
        // Not saved here: these reach the store with the next save.
        if (d.level > 1) {
            // With this set, IsGuideIng answers false whatever isGuideing holds.
            d.guideComplete = true;
            d.guideStep = 6;
            d.levelModeGuideComplete = true;
        }
        // The wheel reads entries 0 to 7; a short list is filled up with zeros.
        while (d.turntableStep.size() < static_cast<size_t>(UserData::kTurntableEntries)) d.turntableStep.push_back(0);
    }

    // Drops an earlier key check first, so a repeated OnStart does not leave two running.
    timers_.Clear();
    engine::CurrentScheduler().EveryFrame([this] {
            auto* input = engine::Input::Current();
            // A stray P on a desktop keyboard would throw the player's progress away, so the key only
            // works when the debug keys are switched on in the settings.
            if (!GameSettings::Get().debugKeys || !input || !input->GetKeyDown(engine::Key::P)) return;
            // Sets the level directly instead of through AddOnSubLevel, so no reward is paid and
            // no event is sent.
            userData->level = kDebugLevel;
            SaveUserData();
            Log::Info("已设置至第50关 重启游戏生效");
        })
        .AddTo(timers_);
}

void UserDataService::SaveUserData() {
    // Times the save until the method returns, including the early return when saving is off.
    engine::FrameTimes::Scope timed(engine::FrameTimes::Save);
    std::optional<std::string> text = RecordTextToSave();
    if (!text) return;
    if (!engine::PlayerPrefs::Store().SetString(PlayerPrefUserDataKey, *text))
        Log::Error("UserDatas: the record could not be written");
}

// The single place that tests saveAllowed_. A caller that writes the text itself is held back in
// the same way as SaveUserData, provided it treats an empty result as "do not write".
std::optional<std::string> UserDataService::RecordTextToSave() const {
    if (!saveAllowed_) {
        Log::Error("UserDatas: not saved, the unreadable stored record could not be kept aside");
        return std::nullopt;
    }
    return userData->ToText();
}

// ---- gold ---------------------------------------------------------------------------------------

void UserDataService::AddOnSubGold(int32_t value) {
    // With 20 gold, -20 leaves 0 and is announced, while -30 would give -10 and returns with gold
    // and listeners untouched. The caller is not told of a refusal, so one that must know asks
    // GoldCompare first. The new amount is not saved here.
    int64_t total = static_cast<int64_t>(userData->gold) + value;
    if (value < 0 && total < 0) return;  // more than the player has: refused
    userData->gold = Saturate(total);
    goldChangeStream->OnNext(userData->gold);
}

// ---- level and rewards --------------------------------------------------------------------------

const LevelRewardConfig* UserDataService::FindLevelReward(int32_t level) const {
    // The pointer refers to the row inside the map and is valid until the map is cleared, as Init
    // does.
    auto it = levelRewardDIC.find(level);
    return it == levelRewardDIC.end() ? nullptr : &it->second;
}

void UserDataService::AddOnSubLevel(int32_t level, bool isDouble) {
    if (level > 0) {
        // Must come before the level changes, so the reward and the event belong to the level just
        // finished: going from 4 to 5 pays the reward of level 4. A zero or negative step pays
        // nothing.
        GetCurrentLevelReward(isDouble);
        if (auto* sdk = SDKManager::Ins()) sdk->GAEvent("LevelCompente_" + SDKManager::GetGAIntString(userData->level));
    }
    userData->level = Saturate(static_cast<int64_t>(userData->level) + level);
    // Level 1 is the floor: level 2 with a step of -5 gives -3 and ends at 1.
    if (userData->level <= 0) userData->level = 1;
    // Also stores the gold added by the reward above, which AddOnSubGold left in memory.
    SaveUserData();
}

void UserDataService::GetCurrentLevelReward(bool isDouble) {
    // Held in 64 bits so that doubling cannot overflow: 1500000000 doubled is 3000000000 and is
    // then clamped to 2147483647.
    int64_t reward = GetLevelReward(userData->level);
    AddOnSubGold(Saturate(isDouble ? reward * 2 : reward));
    if (reward > 0) GameSounds::Reward();
}

// A level without a row gives 0, and so does every level until the table has loaded.
int32_t UserDataService::GetLevelReward(int32_t level) const {
    const LevelRewardConfig* row = FindLevelReward(level);
    return row ? row->RewardCount : 0;
}

int32_t UserDataService::GetLevelRandomBlockCount(int32_t level) const {
    const LevelRewardConfig* row = FindLevelReward(level);
    return row ? row->RandomBlockCount : 0;
}

int32_t UserDataService::GetLevelMonsterCount(int32_t level) const {
    const LevelRewardConfig* row = FindLevelReward(level);
    return row ? row->MonsterCount : 0;
}

std::vector<LevelTreasure> UserDataService::GetLevelTreasure(int32_t level) const {
    const LevelRewardConfig* row = FindLevelReward(level);
    // No fault list is passed, because the faults of this text were logged when the table was
    // loaded.
    return row ? ParseLevelTreasure(row->Treasure) : std::vector<LevelTreasure>{};
}

bool UserDataService::GetLevelTreasureState(int32_t level) const {
    const auto& taken = userData->levelTreasureState;
    return std::find(taken.begin(), taken.end(), level) != taken.end();
}

// Appends without looking for the level first. A repeat lengthens the list but does not change
// what GetLevelTreasureState answers. Not saved here.
void UserDataService::SetLevelTreasureState(int32_t level) { userData->levelTreasureState.push_back(level); }

// ---- skins and recipes --------------------------------------------------------------------------

bool UserDataService::HasSkin(int32_t skinID) const {
    const auto& owned = userData->hasSkins;
    return std::find(owned.begin(), owned.end(), skinID) != owned.end();
}

void UserDataService::SetCurrentSelectSkin(int32_t value) {
    // A skin that is not owned is ignored without a message, so a new skin has to go through
    // UnlockSkin before it can be worn.
    if (!HasSkin(value)) return;
    userData->currentSkin = value;
    SaveUserData();
}

// Adds the skin to the owned list but does not put it on. An owned skin returns early, which keeps
// the list free of repeats and avoids a needless save.
void UserDataService::UnlockSkin(int32_t value) {
    if (HasSkin(value)) return;
    userData->hasSkins.push_back(value);
    SaveUserData();
}

void UserDataService::UnlockBlock(int32_t blockID) {
    auto& unlocked = userData->UnlockBlocks;
    // Unlike UnlockSkin this does not save; the recipe stays in memory until the next save.
    if (std::find(unlocked.begin(), unlocked.end(), blockID) == unlocked.end()) unlocked.push_back(blockID);
}

// ---- gifts --------------------------------------------------------------------------------------

int32_t UserDataService::GetGiftWatchADSCount(int32_t giftType) const {
    // An unknown gift type gives 0, the same answer as a gift with no ads watched.
    return InRange(userData->giftWatchADSCounts, giftType) ? userData->giftWatchADSCounts[static_cast<size_t>(giftType)] : 0;
}

int32_t UserDataService::AddGiftWatchADSCount(int32_t giftType, int32_t value) {
    if (!InRange(userData->giftWatchADSCounts, giftType)) {
        Log::Error("UserDataService: there is no gift {}", giftType);
        return 0;
    }
    // A reference, so the clamped sum goes straight into the record and the same value is
    // returned. The two resets below save, but this does not.
    int32_t& counter = userData->giftWatchADSCounts[static_cast<size_t>(giftType)];
    counter = Saturate(static_cast<int64_t>(counter) + value);
    return counter;
}

void UserDataService::ReSetGiftWatchADSCount(int32_t giftType) {
    if (InRange(userData->giftWatchADSCounts, giftType)) userData->giftWatchADSCounts[static_cast<size_t>(giftType)] = 0;
    // Runs for an unknown gift type too, where the record is written without a change to the
    // counters.
    SaveUserData();
}

void UserDataService::ReSetGiftWatchADSCount() {
    std::fill(userData->giftWatchADSCounts.begin(), userData->giftWatchADSCounts.end(), 0);
    SaveUserData();
}

bool UserDataService::GetGiftState(int32_t giftType) const {
    return InRange(userData->giftStates, giftType) && userData->giftStates[static_cast<size_t>(giftType)];
}

bool UserDataService::SetGiftState(int32_t giftType, bool value) {
    if (InRange(userData->giftStates, giftType)) userData->giftStates[static_cast<size_t>(giftType)] = value;
    else Log::Error("UserDataService: there is no gift {}", giftType);
    // Returns the value passed in, even when the gift does not exist, so the result does not
    // confirm that something was stored.
    return value;
}

void UserDataService::ReSetGiftState() {
    std::fill(userData->giftStates.begin(), userData->giftStates.end(), true);
    SaveUserData();
}

// ---- tutorial and wheel -------------------------------------------------------------------------

void UserDataService::CheckOnReSetGuideStep() {
    // A finished tutorial is left alone. An unfinished one is closed and saved when the player is
    // past level 1, and otherwise goes back to its first step.
    if (userData->guideComplete) return;
    if (userData->level > 1) {
        userData->guideStep = 11;
        userData->guideComplete = true;
        SaveUserData();
    } else {
        // Changed in memory only, since the same reset would happen again at the next call.
        userData->guideStep = 1;
    }
}

// Leaves isGuideing as it is, so IsGuideIng turns true only if that flag is set as well.
void UserDataService::ArmTutorial() {
    userData->guideComplete = false;
    userData->guideStep = 1;
    SaveUserData();
}

int32_t UserDataService::GetTurntableStep(int32_t id) const {
    return InRange(userData->turntableStep, id) ? userData->turntableStep[static_cast<size_t>(id)] : 0;
}

void UserDataService::AddTurntableStep(int32_t id) {
    if (!InRange(userData->turntableStep, id)) {
        Log::Error("UserDataService: there is no wheel entry {}", id);
        return;
    }
    int32_t& step = userData->turntableStep[static_cast<size_t>(id)];
    // The raised step is not saved here and stays in memory until the next save.
    step = Saturate(static_cast<int64_t>(step) + 1);
}

// ---- inventory ----------------------------------------------------------------------------------

std::vector<ItemData>& UserDataService::CurrentModeItemData() {
    // Returns the list inside the record, so changes made through it are changes to the record.
    // Without a game service the level list is used.
    return gameService && gameService->isSandBox ? userData->sandBoxItemDatas : userData->itemDatas;
}

engine::Vec3 UserDataService::PlayerPosition() const {
    engine::GameObject* player = playerManager ? playerManager->PlayerObject() : nullptr;
    // Without a player object the origin is returned, and DropAtPlayer would put its pickups
    // there.
    return player ? player->position() : engine::Vec3{};
}

void UserDataService::DropAtPlayer(int32_t itemID, int32_t count) {
    const ItemConfig* config = itemService ? itemService->GetItemConfig(itemID) : nullptr;
    if (!config) return;
    engine::Vec3 at = PlayerPosition();
    // Makes one pickup for each unit, so a count of 30 spawns 30 objects; zero or less spawns
    // none.
    for (int32_t n = 0; n < count; ++n) itemService->SpawnPickup(*config, at);
}

// Adds units to the inventory of the current mode and drops at the player what finds no slot. A
// stackable item goes whole into one slot, while other items take one slot per unit. A full
// inventory still gives true, so false means an unknown item, a negative count, or a zero count of
// an item that does not stack. The record is not saved here.
bool UserDataService::AddItem(int32_t itemID, int32_t count) {
    const ItemConfig* config = itemService ? itemService->GetItemConfig(itemID) : nullptr;
    if (!config) return false;
    if (count < 0) {
        Log::Error("UserDataService: refused to add {} of item {}", count, itemID);
        return false;
    }
    std::vector<ItemData>& slots = CurrentModeItemData();
    // Searches afresh at each call, because the loop for unstacked items fills slots between
    // calls.
    auto firstEmpty = [&slots] {
        return std::find_if(slots.begin(), slots.end(), [](const ItemData& s) { return !s.HasData(); });
    };
    if (config->IsStacked()) {
        // A slot already holding the item comes before an empty one, so a stack is not split over
        // two slots here.
        auto held = std::find_if(slots.begin(), slots.end(), [itemID](const ItemData& s) { return s.id == itemID; });
        if (held != slots.end()) {
            held->count = Saturate(static_cast<int64_t>(held->count) + count);
        } else if (auto empty = firstEmpty(); empty != slots.end()) {
            *empty = {itemID, count};
        } else {
            // Full: what does not fit lands at the player's feet, unannounced.
            if (count > 0) DropAtPlayer(itemID, count);
            return true;
        }
        itemListOnChangeed->OnNext(true);
        return true;
    }
    // Only zero can reach this test, as negative counts were refused above. Listeners are told
    // anyway, while false says that nothing was added.
    if (count <= 0) {
        itemListOnChangeed->OnNext(true);
        return false;
    }
    // With two empty slots and a count of 3, two slots receive one unit each and the third unit is
    // dropped.
    for (int32_t n = 0; n < count; ++n) {
        if (auto empty = firstEmpty(); empty != slots.end()) *empty = {itemID, 1};
        else DropAtPlayer(itemID, 1);
    }
    // One announcement for the whole batch, after the last slot is filled, so listeners see the
    // finished state.
    itemListOnChangeed->OnNext(true);
    return true;
}

// AddItem drops what does not fit instead of refusing it, so a caller that wants no drop asks here
// first. The answer covers one unit: three units of an unstacked item need three empty slots,
// which this does not count.
bool UserDataService::HasRoomFor(int32_t itemID) {
    const ItemConfig* config = itemService ? itemService->GetItemConfig(itemID) : nullptr;
    if (!config) return false;
    const std::vector<ItemData>& slots = CurrentModeItemData();
    return std::any_of(slots.begin(), slots.end(), [&](const ItemData& s) {
        return !s.HasData() || (config->IsStacked() && s.id == itemID);
    });
}

void UserDataService::SubItem(int32_t itemID, int32_t count) {
    if (itemID < 0) return;  // empty slots hold nothing to take
    if (count < 0) {
        Log::Error("UserDataService: refused to take {} of item {}", count, itemID);
        return;
    }
    std::vector<ItemData>& slots = CurrentModeItemData();
    // Only the first slot with this id is used; an item that is not held returns without an
    // announcement.
    auto slot = std::find_if(slots.begin(), slots.end(), [itemID](const ItemData& s) { return s.id == itemID; });
    if (slot == slots.end()) return;
    // Holding 5 and taking 3 leaves 2. Holding 3 and taking 5 gives -2, which empties the slot,
    // and the caller is not told of the shortfall.
    int64_t left = static_cast<int64_t>(slot->count) - count;
    if (left <= 0) slot->SetDataEmpty();
    else slot->count = Saturate(left);
    itemListOnChangeed->OnNext(true);
}

void UserDataService::ReplaceItemData(int32_t xIndex, int32_t yIndex) {
    std::vector<ItemData>& slots = CurrentModeItemData();
    if (!InRange(slots, xIndex) || !InRange(slots, yIndex)) {
        Log::Error("UserDataService: cannot swap slots {} and {} of {}", xIndex, yIndex, slots.size());
        return;
    }
    // Swaps whole slots, so moving an item onto an empty slot works the same way. The item stream
    // is not notified.
    std::swap(slots[static_cast<size_t>(xIndex)], slots[static_cast<size_t>(yIndex)]);
}

void UserDataService::ClearItemData(bool isSandbox) {
    // Slots are emptied, not removed, so the list keeps its length and slot indexes stay valid.
    // The flag picks the list, whatever mode is being played.
    for (ItemData& slot : isSandbox ? userData->sandBoxItemDatas : userData->itemDatas) slot.SetDataEmpty();
}

// Keeps the selection within the first seven slots: 9 becomes 6 and -2 becomes 0.
void UserDataService::SetCurrentSelectItemID(int32_t id) { userData->curSelectItemID = std::clamp(id, 0, kHotbarLast); }

ItemData UserDataService::GetCurrentSelectItemData() {
    std::vector<ItemData>& slots = CurrentModeItemData();
    // Returns a copy, so changing it does not alter the inventory. The range test matters because
    // a stored selection is read without the clamp above; one outside the list gives a default
    // item.
    return InRange(slots, userData->curSelectItemID) ? slots[static_cast<size_t>(userData->curSelectItemID)] : ItemData{};
}
