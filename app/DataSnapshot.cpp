// Snapshot sections of the player record: gold, level, the two inventories and the skin in use.
#include "app/GameApp.h"
#include "core/GameLanuncher.h"
#include "core/GameService.h"
#include "data/SkinServices.h"
#include "data/UserDataService.h"
#include "engine/core/Snapshot.h"

namespace {

// Only the slots that hold something, with their index; the length says how many slots there are.
nlohmann::json SlotsJson(const std::vector<ItemData>& slots) {
    // An explicit array keeps "slots" an empty list when nothing is filled; a default json value
    // would be written as null.
    nlohmann::json filled = nlohmann::json::array();
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].HasData()) filled.push_back({{"slot", i}, {"id", slots[i].id}, {"count", slots[i].count}});
    // Three slots with only the last one filled give slotCount 3 and a single entry whose slot is
    // 2, so positions survive the skipping of empty slots.
    return {{"slotCount", slots.size()}, {"slots", filled}};
}

} // namespace

void RegisterDataSnapshot() {
    // The lambda captures nothing and looks up the launcher and services on each call, so it holds
    // no pointer that could outlive them.
    engine::Snapshot::AddSection("player", [] {
        auto* l = GameLanuncher::Ins();
        // Before loading is done the service is not asked for, and the section consists of
        // "loaded": false alone.
        auto* uds = l && l->allProgramLoadDone ? l->GetService<UserDataService>() : nullptr;
        if (!uds) return nlohmann::json{{"loaded", false}};
        const UserData& d = *uds->userData;
        auto* gs = l->GetService<GameService>();
        bool sandBox = gs && gs->isSandBox;
        nlohmann::json j;
        j["loaded"] = true;
        j["gold"] = d.gold;
        j["level"] = d.level;
        j["levelHP"] = d.levelHP;
        j["guideComplete"] = d.guideComplete;
        j["guideStep"] = d.guideStep;
        j["unlockBlocks"] = d.UnlockBlocks;
        // Both stored inventories are written whatever the mode; "current" is the one the service
        // picks. Without a GameService the mode reads "level".
        j["inventory"] = {{"mode", sandBox ? "sandbox" : "level"},
                          {"selectedSlot", d.curSelectItemID},
                          {"current", SlotsJson(uds->CurrentModeItemData())},
                          {"level", SlotsJson(d.itemDatas)},
                          {"sandbox", SlotsJson(d.sandBoxItemDatas)}};
        j["skin"] = {{"currentSkin", d.currentSkin}, {"hasSkins", d.hasSkins}};
        if (auto* skins = l->GetService<SkinServices>()) {
            j["skin"]["figure"] =
                skins->currentUseSkinInstance ? SkinServices::SkinTemplateKey(skins->currentUseSkinIndex) : "";
        }
        return j;
    });
}
