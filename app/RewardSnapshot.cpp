// Snapshot section of the reward windows: the gift counters of the record and, for each of the
// treasure, kit, gift, debug, help and notice windows that has been loaded, what it shows.
#include <nlohmann/json.hpp>

#include "core/GameLanuncher.h"
#include "data/UserData.h"
#include "data/UserDataService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Snapshot.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "ui/UIManager.h"
#include "ui/UI_DebugMenu.h"
#include "ui/UI_GiftMenu.h"
#include "ui/UI_HelpMenu.h"
#include "ui/UI_LevelTreasureMenu.h"
#include "ui/UI_Ownership.h"
#include "ui/UI_SandBoxTreasureMenu.h"
#include "ui/UI_TurntableItem.h"

namespace {

using nlohmann::json;

// A null object counts as not shown, so callers can pass optional references unchecked.
bool Shown(const engine::GameObject* o) {
    return o && o->activeInHierarchy();
}
// For components. The inner call passes a GameObject pointer, for which the plain overload above
// is preferred over this template, so it does not call itself.
template <class T> bool Shown(const T* c) {
    return c && Shown(c->gameObject());
}
// A missing label and an empty one both come out as "".
std::string TextOf(const engine::Text* t) {
    return t ? t->text() : std::string();
}

// The item views as the player sees them: only the shown ones, in order.
json Views(const std::vector<UI_TurntableItem*>& views) {
    // Made an array up front, so with no view shown the result is [] and not null.
    json out = json::array();
    for (const UI_TurntableItem* v : views)
        if (Shown(v)) out.push_back({{"id", v->itemID}, {"countText", TextOf(v->countText.Get())}});
    return out;
}

json LevelTreasureJson(UI_LevelTreasureMenu* w) {
    // Entries are the window's data in full, while views holds only the items on show, so the two
    // lists can differ in length.
    json entries = json::array();
    for (const LevelTreasure& t : w->curLevelTreasures) entries.push_back({{"id", t.rewardID}, {"count", t.rewardCount}});
    return {{"open", w->isOpening}, {"entries", entries}, {"views", Views(w->items)}};
}

json SandBoxTreasureJson(UI_SandBoxTreasureMenu* w) {
    json entries = json::array();
    // Configs and toggles are paired by index. With 5 configs and 3 toggles, entries 3 and 4
    // report selected as false instead of reading past the end.
    for (size_t i = 0; i < w->treasureConfigs.size(); ++i) {
        const SandBoxTreasureConfig& e = w->treasureConfigs[i];
        entries.push_back({{"id", e.ItemID}, {"count", e.Count}, {"weight", e.Weights},
                           {"selected", i < w->toggles.size() && w->toggles[i]->isOn()}});
    }
    return {{"open", w->isOpening}, {"entries", entries}, {"views", Views(w->items)},
            {"selected", w->SelectedIndex()}};
}

json GiftJson(UI_GiftMenu* w) {
    json items = json::array();
    // Text i belongs to gift i, but hidden texts are skipped, so a place in the output is not the
    // index. With only texts 0 and 2 shown, the second entry carries GiftContent()[2]. A text
    // beyond the end of the content gets the id -1.
    for (size_t i = 0; i < w->giftItemTexts.size(); ++i)
        if (Shown(w->giftItemTexts[i]))
            items.push_back({{"id", i < w->GiftContent().size() ? w->GiftContent()[i] : -1},
                             {"countText", TextOf(w->giftItemTexts[i])}});
    return {{"open", w->isOpening}, {"giftType", w->giftType}, {"title", TextOf(w->tilteText)},
            {"adsCount", TextOf(w->adsCountText)}, {"items", items}};
}

json DebugJson(UI_DebugMenu* w) {
    return {{"open", w->isOpening},
            {"inputLevel", w->inputLevel ? w->inputLevel->text() : ""},
            {"adsSwitch", w->adsSwitchToggle && w->adsSwitchToggle->isOn()},
            {"menuLog", TextOf(w->menuLog)}};
}

// A window's entry: null until its template has been loaded once.
template <class T, class Fn> void Put(json& j, UIManager* m, const char* key, Fn fn) {
    T* w = m ? m->GetWindows<T>() : nullptr;
    // The key is written either way, so a reader can tell a window that was not found (null) from
    // one that is merely closed (open is false).
    j[key] = w ? json(fn(w)) : json(nullptr);
}

json RewardSection() {
    auto* l = GameLanuncher::Ins();
    // Before start-up has completed, "loaded" is the only key, so readers must check it before
    // looking for the others.
    if (!l || !l->allProgramLoadDone) return json{{"loaded", false}};
    json j{{"loaded", true}};
    // Without the service these two keys are left out, not set to null.
    if (auto* uds = l->GetService<UserDataService>()) {
        const UserData& d = *uds->userData;
        j["gifts"] = {{"watched", d.giftWatchADSCounts}, {"available", d.giftStates}};
        // "claimed" is the answer for the current level alone, and "claimedLevels" is the stored
        // state it can be checked against.
        j["levelTreasure"] = {{"level", d.level},
                              {"claimed", uds->GetLevelTreasureState(d.level)},
                              {"claimedLevels", d.levelTreasureState}};
    }
    UIManager* m = l->GetManager<UIManager>();
    Put<UI_LevelTreasureMenu>(j, m, "levelTreasureMenu", LevelTreasureJson);
    Put<UI_SandBoxTreasureMenu>(j, m, "sandBoxTreasureMenu", SandBoxTreasureJson);
    Put<UI_GiftMenu>(j, m, "giftMenu", GiftJson);
    Put<UI_DebugMenu>(j, m, "debugMenu", DebugJson);
    Put<UI_HelpMenu>(j, m, "helpMenu", [](UI_HelpMenu* w) {
        return json{{"open", w->isOpening}, {"tutorialButton", Shown(w->tutorialButton)}};
    });
    Put<UI_Ownership>(j, m, "ownership", [](UI_Ownership* w) {
        // The text is given only while the window is open. When closed it is "", whatever the
        // label still holds.
        return json{{"open", w->isOpening}, {"text", w->isOpening ? TextOf(w->ownershipText) : ""}};
    });
    return j;
}

} // namespace

void RegisterRewardSnapshot() {
    engine::Snapshot::AddSection("rewards", RewardSection);
}
