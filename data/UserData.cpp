/*
 * Fills a new player record and converts records to and from JSON. Reading starts from a freshly
 * constructed record and replaces a field only when its key is present, so a text from which keys
 * are missing still gives a complete record. Names of refused fields or slots collect in the
 * caller's list, which may be null.
 */
#include "data/UserData.h"

namespace {

nlohmann::ordered_json SlotsToJson(const std::vector<ItemData>& slots) {
    auto list = nlohmann::ordered_json::array();
    for (const ItemData& slot : slots) list.push_back({{"id", slot.id}, {"count", slot.count}});
    return list;
}

// A list of slots; a slot that cannot be read becomes empty rather than costing the whole list.
bool ReadSlots(const engine::Json& json, const char* name, std::vector<ItemData>& out, std::vector<std::string>* rejected) {
    // A missing list counts as success and leaves out as it was. False is kept for a value that is
    // not an array, and FromJson then reports the whole list by name.
    auto it = json.find(name);
    if (it == json.end()) return true;
    if (!it->is_array()) return false;
    std::vector<ItemData> slots;
    size_t index = 0;
    for (const engine::Json& element : *it) {
        ItemData slot;
        // Both numbers go into locals first, so an element whose id reads but whose count does not
        // leaves the slot in its default state.
        int32_t id = -1, count = 0;
        bool ok = element.is_object() && engine::ReadField(element, "id", id) && engine::ReadField(element, "count", count);
        if (ok) {
            slot.id = id;
            slot.count = count;
            if (!slot.HasData()) slot.SetDataEmpty();
        } else if (rejected) {
            // Names the slot by its position, so a bad fourth element is reported as itemDatas[3].
            rejected->push_back(std::string(name) + "[" + std::to_string(index) + "]");
        }
        slots.push_back(slot);
        ++index;
    }
    // The interface shows 21 slots; a shorter stored list gets empty slots at the end.
    while (slots.size() < static_cast<size_t>(UserData::kInventorySlots)) slots.emplace_back();
    // Handed over only once every slot is read. A stored list longer than 21 keeps its extra
    // slots.
    out = std::move(slots);
    return true;
}

template <class T>
void ReadOne(const engine::Json& json, const char* name, T& out, std::vector<std::string>* rejected) {
    auto it = json.find(name);
    if (it == json.end()) return;
    if (!engine::ReadValue(*it, out) && rejected) rejected->push_back(name);
}

} // namespace

// The two mode guide flags, isGuideing and gold are not touched. In a new object they have their
// declared initial values, but a record already in use keeps its gold through this call.
void UserData::ReSetData() {
    isNewUserOnAddItem = true;
    guideComplete = true;
    guideStep = 1;
    currentSkin = 0;
    // Skin 0 is owned from the start, which matches the currentSkin of 0 set above.
    hasSkins = {0};
    UnlockBlocks.clear();
    levelHP = 20;
    level = 1;
    curSelectItemID = 0;
    itemDatas.assign(kInventorySlots, ItemData{});
    sandBoxItemDatas.assign(kInventorySlots, ItemData{});
    giftWatchADSCounts.assign(kGiftCount, 0);
    giftStates.assign(kGiftCount, true);
    turntableStep.assign(kTurntableEntries, 0);
    levelTreasureState.clear();
}

// The key strings here must stay the same as those in FromJson. A key changed on one side only
// would read as missing, and the field would fall back to its new-record value without appearing
// in the rejected list.
nlohmann::ordered_json UserData::ToJson() const {
    nlohmann::ordered_json j;
    j["levelModeGuideComplete"] = levelModeGuideComplete;
    j["sandBoxGuidComplete"] = sandBoxGuidComplete;
    j["isNewUserOnAddItem"] = isNewUserOnAddItem;
    j["guideComplete"] = guideComplete;
    j["isGuideing"] = isGuideing;
    j["guideStep"] = guideStep;
    j["currentSkin"] = currentSkin;
    j["hasSkins"] = hasSkins;
    j["UnlockBlocks"] = UnlockBlocks;
    j["gold"] = gold;
    j["levelHP"] = levelHP;
    j["level"] = level;
    j["curSelectItemID"] = curSelectItemID;
    j["itemDatas"] = SlotsToJson(itemDatas);
    j["sandBoxItemDatas"] = SlotsToJson(sandBoxItemDatas);
    j["giftWatchADSCounts"] = giftWatchADSCounts;
    j["giftStates"] = giftStates;
    j["turntableStep"] = turntableStep;
    j["levelTreasureState"] = levelTreasureState;
    return j;
}

std::string UserData::ToText() const { return ToJson().dump(); }

UserData UserData::FromJson(const engine::Json& json, std::vector<std::string>* rejected) {
    UserData d;
    // Nothing is added to rejected for a wrong root, so a caller who must tell this case from an
    // empty record checks the root beforehand, as ReadStoredRecord does.
    if (!json.is_object()) return d;
    ReadOne(json, "levelModeGuideComplete", d.levelModeGuideComplete, rejected);
    ReadOne(json, "sandBoxGuidComplete", d.sandBoxGuidComplete, rejected);
    ReadOne(json, "isNewUserOnAddItem", d.isNewUserOnAddItem, rejected);
    ReadOne(json, "guideComplete", d.guideComplete, rejected);
    ReadOne(json, "isGuideing", d.isGuideing, rejected);
    ReadOne(json, "guideStep", d.guideStep, rejected);
    ReadOne(json, "currentSkin", d.currentSkin, rejected);
    ReadOne(json, "hasSkins", d.hasSkins, rejected);
    ReadOne(json, "UnlockBlocks", d.UnlockBlocks, rejected);
    ReadOne(json, "gold", d.gold, rejected);
    ReadOne(json, "levelHP", d.levelHP, rejected);
    ReadOne(json, "level", d.level, rejected);
    ReadOne(json, "curSelectItemID", d.curSelectItemID, rejected);
    // Single bad slots were already named inside ReadSlots, so the list's own name is added only
    // when the whole value was refused.
    if (!ReadSlots(json, "itemDatas", d.itemDatas, rejected) && rejected) rejected->push_back("itemDatas");
    if (!ReadSlots(json, "sandBoxItemDatas", d.sandBoxItemDatas, rejected) && rejected)
        rejected->push_back("sandBoxItemDatas");
    ReadOne(json, "giftWatchADSCounts", d.giftWatchADSCounts, rejected);
    ReadOne(json, "giftStates", d.giftStates, rejected);
    // A short wheel list is taken as stored; UserDataService::OnStart fills it up for a returning
    // player.
    ReadOne(json, "turntableStep", d.turntableStep, rejected);
    ReadOne(json, "levelTreasureState", d.levelTreasureState, rejected);
    // Gifts are indexed by type 0 and 1; a short list would be read past its end.
    while (d.giftWatchADSCounts.size() < static_cast<size_t>(kGiftCount)) d.giftWatchADSCounts.push_back(0);
    while (d.giftStates.size() < static_cast<size_t>(kGiftCount)) d.giftStates.push_back(true);
    return d;
}
