#pragma once
// The player record, stored as JSON under "UserDatas". Field order is the stored order.
#include <cstdint>
#include <string>
#include <vector>

#include "data/ItemData.h"
#include "engine/util/Json.h"

struct UserData {
    static constexpr int kInventorySlots = 21;
    static constexpr int kGiftCount = 2;
    static constexpr int kTurntableEntries = 8;

    bool levelModeGuideComplete = false;
    bool sandBoxGuidComplete = false;
    bool isNewUserOnAddItem = true;
    bool guideComplete = true;
    bool isGuideing = false;
    int32_t guideStep = 1;
    int32_t currentSkin = 0;
    std::vector<int32_t> hasSkins;
    std::vector<int32_t> UnlockBlocks;
    int32_t gold = 0;
    float levelHP = 20;
    int32_t level = 1;
    int32_t curSelectItemID = 0;
    std::vector<ItemData> itemDatas;
    std::vector<ItemData> sandBoxItemDatas;
    std::vector<int32_t> giftWatchADSCounts;
    std::vector<bool> giftStates;
    std::vector<int32_t> turntableStep;
    std::vector<int32_t> levelTreasureState;

    UserData() { ReSetData(); }
    // Every field to the value of a new record (the four it does not name keep what they hold).
    void ReSetData();

    // All nineteen fields, in declared order.
    nlohmann::ordered_json ToJson() const;
    std::string ToText() const;

    // Reads a stored record. Fields that are missing keep the new-record value; fields of the wrong
    // type keep it too and are named in *rejected. The root must be an object.
    static UserData FromJson(const engine::Json& json, std::vector<std::string>* rejected = nullptr);
};
