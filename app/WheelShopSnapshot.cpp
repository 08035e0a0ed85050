// Snapshot sections of the lucky wheel and the skin shop, and the script command that hands out gold
// for scripted checks of what gold buys.
#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/GameLanuncher.h"
#include "data/TableReader.h"
#include "data/UserDataService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Snapshot.h"
#include "engine/input/InputScript.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "ui/TurntableService.h"
#include "ui/UIManager.h"
#include "ui/UI_SkinItem.h"
#include "ui/UI_SkinMenu.h"
#include "ui/UI_Turntable.h"
#include "ui/UI_TurntableItem.h"
#include "ui/UI_TurntableReward.h"

namespace {

// Gives null until start-up has completed, so the sections and commands below need one null check
// before asking for services.
GameLanuncher* Started() {
    auto* l = GameLanuncher::Ins();
    return l && l->allProgramLoadDone ? l : nullptr;
}

// A missing label gives null here, which keeps it apart from a label whose text is empty.
nlohmann::json TextOf(const engine::Text* t) {
    return t ? nlohmann::json(t->text()) : nlohmann::json();
}

bool Shown(const engine::Button* b) { return b && b->gameObject()->activeInHierarchy(); }

// Angles in whole degrees from 0 to 359, as a player would read the disc.
float Degrees(float a) {
    // fmod keeps the sign of its first argument, so a negative turn needs one more full circle:
    // -450 becomes -90 and then 270, while 725 becomes 5 at once.
    float d = std::fmod(a, 360.0f);
    return d < 0 ? d + 360.0f : d;
}

nlohmann::json WheelSection() {
    GameLanuncher* l = Started();
    auto* wheel = l ? l->GetService<TurntableService>() : nullptr;
    auto* uds = l ? l->GetService<UserDataService>() : nullptr;
    // The slots below need both services, so if either is missing the section holds nothing but
    // this flag.
    if (!wheel || !uds) return {{"loaded", false}};
    nlohmann::json j;
    j["loaded"] = true;
    j["totalWeight"] = wheel->TotalWeight();
    j["slots"] = nlohmann::json::array();
    for (int32_t s = 0; s < TurntableService::turntableCount; ++s) {
        // The map is checked before the config is fetched, so a slot without a row is still
        // listed, with rowID -1, weight 0 and no rewards.
        const TurntableConfig* row = wheel->turntableConfigsDIC.count(s) ? wheel->GetCurrentConfig(s) : nullptr;
        std::string sprite;
        int32_t count = 0;
        // Fills sprite and count by reference. Without a row they keep their starting values, ""
        // and 0.
        if (row) wheel->GetTurntableItemRewardsIconAndCount(s, sprite, count);
        j["slots"].push_back({{"slot", s},
                              {"counter", uds->GetTurntableStep(s)},
                              {"step", wheel->GetTurntableStep(s)},
                              {"rowID", row ? row->ID : -1},
                              {"weight", row ? row->Weights : 0},
                              {"rewards", row ? row->Rewards : std::vector<std::string>{}},
                              {"icon", sprite},
                              {"count", count}});
    }
    UIManager* ui = l->GetManager<UIManager>();
    auto* w = ui ? ui->GetWindows<UI_Turntable>() : nullptr;
    if (!w) {
        j["window"] = nullptr;
    } else {
        nlohmann::json v;
        v["open"] = w->isOpening;
        v["spinning"] = w->isRuning;
        v["gold"] = TextOf(w->goldText);
        // The label can keep old text after the notice has gone, so its text is reported only
        // while the notice is shown.
        v["notice"] = w->NoticeShown() ? TextOf(w->noticeText) : nlohmann::json();
        // An angle of 0 can mean an unturned disc or a missing transform.
        v["discAngle"] = w->turntableTr ? Degrees(w->turntableTr->localRotation()) : 0.0f;
        v["ringAngle"] = w->turntableRoot ? Degrees(w->turntableRoot->localRotation()) : 0.0f;
        v["slotUnderPointer"] = w->SlotUnderPointer();
        v["lastPrizes"] = w->rewardResult;
        v["slotIcons"] = nlohmann::json::array();
        // One entry per item, null where there is no icon, so positions match those in
        // turntableItems.
        for (const UI_TurntableItem* item : w->turntableItems)
            v["slotIcons"].push_back(item->icon ? nlohmann::json(item->icon->sprite) : nlohmann::json());
        j["window"] = v;
    }
    auto* r = ui ? ui->GetWindows<UI_TurntableReward>() : nullptr;
    if (!r) {
        j["reward"] = nullptr;
    } else {
        nlohmann::json v{{"open", r->isOpening}, {"prizes", nlohmann::json::array()}};
        for (const UI_TurntableItem* item : r->turntableItems) {
            // Tests the item's own active flag and not its parents', so prizes can be listed even
            // while "open" is false. Skipped items leave no gap in the list.
            if (!item->gameObject()->activeSelf()) continue;
            v["prizes"].push_back({{"icon", item->icon ? nlohmann::json(item->icon->sprite) : nlohmann::json()},
                                   {"countText", TextOf(item->countText.Get())},
                                   {"name", TextOf(item->nameText.Get())}});
        }
        j["reward"] = v;
    }
    return j;
}

nlohmann::json ShopSection() {
    GameLanuncher* l = Started();
    UIManager* ui = l ? l->GetManager<UIManager>() : nullptr;
    auto* w = ui ? ui->GetWindows<UI_SkinMenu>() : nullptr;
    // The whole section is null without the window, which also covers the time before start-up has
    // completed.
    if (!w) return nullptr;
    nlohmann::json j;
    j["open"] = w->isOpening;
    j["currentSelectSkin"] = w->currentSelectSkin;
    j["skinName"] = TextOf(w->skinNameText);
    j["gold"] = TextOf(w->goldText);
    j["cells"] = nlohmann::json::array();
    // Both flags are read from the group objects of the cell, so they report what is displayed. A
    // missing group counts as false.
    for (const UI_SkinItem* cell : w->skinItems)
        j["cells"].push_back({{"skin", cell->itemID},
                              {"locked", cell->lockGroup && cell->lockGroup->activeSelf()},
                              {"inUse", cell->selectGroup && cell->selectGroup->activeSelf()}});
    // Holds the field names of the visible buttons in this fixed order, or [] when none is
    // visible.
    nlohmann::json buttons = nlohmann::json::array();
    if (Shown(w->selectSkinButton)) buttons.push_back("selectSkinButton");
    if (Shown(w->adUnlockButton)) buttons.push_back("adUnlockButton");
    if (Shown(w->goldUnlockButton)) buttons.push_back("goldUnlockButton");
    if (Shown(w->toTurntableButton)) buttons.push_back("toTurntableButton");
    j["buttons"] = buttons;
    // Follows its button: when the button is hidden the text is null, even if the label still
    // holds one.
    j["goldUnlockText"] = Shown(w->goldUnlockButton) ? TextOf(w->goldUnlockText) : nlohmann::json();
    // Without a figure the preview is null. Of its scale only x is reported.
    const engine::GameObject* figure = w->currentSkinInstance.Get();
    j["preview"] = figure ? nlohmann::json{{"name", figure->name()}, {"scale", figure->localScale().x}}
                          : nlohmann::json();
    return j;
}

// Answers the queued integers first (clamped into the range asked for), then hands every draw on to
// the source it replaced.
class QueuedThenRandom : public engine::RandomSource {
  public:
    // Takes ownership of the replaced source, which must live on because it answers whatever the
    // queue does not.
    explicit QueuedThenRandom(std::unique_ptr<engine::RandomSource> rest) : rest_(std::move(rest)) {}
    void Queue(int v) { ints_.push_back(v); }
    int Range(int minInclusive, int maxExclusive) override {
        // An empty range goes to the wrapped source before the queue is touched. For Range(5, 5)
        // the clamp below would get a low bound of 5 and a high one of 4, which std::clamp does
        // not allow. The queued value stays for the next draw.
        if (maxExclusive <= minInclusive || ints_.empty()) return rest_->Range(minInclusive, maxExclusive);
        int v = ints_.front();
        ints_.pop_front();
        // The upper bound is exclusive, hence the minus one. For Range(0, 8) a queued 12 answers 7
        // and a queued -3 answers 0.
        return std::clamp(v, minInclusive, maxExclusive - 1);
    }
    // Float draws pass straight through and use up no queued value.
    float Range(float min, float maxInclusive) override { return rest_->Range(min, maxInclusive); }
    float Value() override { return rest_->Value(); }

  private:
    std::unique_ptr<engine::RandomSource> rest_;
    std::deque<int> ints_;
};

// random N...: the next integer draws of the program answer N, ... in order (the wheel's draw is one).
bool QueueRandom(const std::vector<std::string>& args) {
    // All arguments are parsed before one is queued, so a bad argument leaves the queue as it was.
    std::vector<int32_t> values;
    for (const std::string& a : args) {
        std::optional<int32_t> n = ParseDecimal(a);
        if (!n) {
            engine::Log::Error("random: \"{}\" is not a whole number", a);
            return false;
        }
        values.push_back(*n);
    }
    if (values.empty()) return false;
    // Finds the wrapper left by an earlier command. New values then join the end of its queue, and
    // the source is not wrapped a second time.
    auto* queued = dynamic_cast<QueuedThenRandom*>(&engine::Random::Source());
    if (!queued) {
        // SetSource hands back the source it replaces, so passing null takes the current one out
        // for the wrapper to own. The wrapper must be installed before the next draw, as it is
        // just below.
        auto wrapper = std::make_unique<QueuedThenRandom>(engine::Random::SetSource(nullptr));
        // Taken before the move below empties the unique_ptr. The object itself stays where it is,
        // so the pointer remains good for queuing.
        queued = wrapper.get();
        (void)engine::Random::SetSource(std::move(wrapper));
    }
    for (int32_t v : values) queued->Queue(v);
    return true;
}

// gold N: adds N gold (negative spends), as the debug window's gold field does: no save.
bool AddGold(const std::vector<std::string>& args) {
    GameLanuncher* l = Started();
    auto* uds = l ? l->GetService<UserDataService>() : nullptr;
    // A wrong number of arguments ends up as nullopt, just like text that does not parse, so one
    // check and one message cover both.
    std::optional<int32_t> n = args.size() == 1 ? ParseDecimal(args[0]) : std::nullopt;
    if (!uds || !n) {
        engine::Log::Error("gold: wants one whole number, after start-up");
        return false;
    }
    uds->AddOnSubGold(*n);
    return true;
}

}  // namespace

void RegisterWheelShopSnapshot() {
    engine::Snapshot::AddSection("turntable", WheelSection);
    engine::Snapshot::AddSection("skinShop", ShopSection);
    engine::InputScript::RegisterGlobalCommand("gold", AddGold);
    engine::InputScript::RegisterGlobalCommand("random", QueueRandom);
}
