/*
 * Keeps the table that maps each pad action to a button and guards every change to it. Rows stand
 * in PadAction order, so an action's number is its row index. Two rules hold for a change: Refusal
 * must allow the pair, and two actions of the same kind (menu or play) may not share a button.
 * Rebind rejects a clash, Bind resolves it by swapping, and Apply checks a complete stored table
 * before putting it in force.
 */
#include "core/PadBindings.h"

#include <nlohmann/json.hpp>

#include "engine/util/Log.h"

using engine::PadButton;

// A row out of order would make Index(a) reach another action's button. The names double as the
// keys of the stored JSON, so renaming one makes Apply reject tables saved with the old name.
const std::array<PadBinding, PadBindings::kCount>& PadBindings::Defaults() {
    // Ordered like PadAction.
    static const std::array<PadBinding, kCount> kDefaults{{
        {PadAction::Jump, "jump", PadButton::A},
        {PadAction::BreakPlace, "breakPlace", PadButton::RightTrigger},
        {PadAction::Attack, "attack", PadButton::X},
        {PadAction::Eat, "eat", PadButton::B},
        {PadAction::Sleep, "sleep", PadButton::DpadUp},
        {PadAction::IgniteTNT, "igniteTNT", PadButton::LeftTrigger},
        {PadAction::Bag, "bag", PadButton::Y},
        {PadAction::Treasure, "treasure", PadButton::DpadDown},
        {PadAction::Pause, "pause", PadButton::Start},
        {PadAction::SlotLeft, "slotLeft", PadButton::LeftShoulder},
        {PadAction::SlotRight, "slotRight", PadButton::RightShoulder},
        {PadAction::Confirm, "confirm", PadButton::A},
        {PadAction::Back, "back", PadButton::B},
    }};
    return kDefaults;
}

// One shared instance, built with the defaults on the first call.
PadBindings& PadBindings::Current() {
    static PadBindings bindings;
    return bindings;
}

void PadBindings::ResetToDefaults() {
    table_ = Defaults();
}

const char* PadBindings::ActionName(PadAction a) {
    return Index(a) < kCount ? Defaults()[Index(a)].name : "none";
}

// An unknown name gives Count, which callers must test before using the result as an index.
PadAction PadBindings::ActionFromName(const std::string& name) {
    for (const PadBinding& b : Defaults())
        if (name == b.name) return b.action;
    return PadAction::Count;
}

PadBindings::Refused PadBindings::Refusal(PadAction a, PadButton b) {
    // This test must come first, because the next line refuses Start for every action. Pause with
    // Guide then gives Reserved, Pause with A gives Fixed, Confirm with DpadUp gives MenuFocus,
    // and Jump with DpadUp is allowed.
    if (IsFixed(a) && b == PadButton::Start) return Refused::No;
    if (b == PadButton::Start || b == PadButton::Guide) return Refused::Reserved;
    if (IsFixed(a)) return Refused::Fixed;
    bool dpad = b == PadButton::DpadUp || b == PadButton::DpadDown || b == PadButton::DpadLeft || b == PadButton::DpadRight;
    if (dpad && IsMenuAction(a)) return Refused::MenuFocus;
    return Refused::No;
}

bool PadBindings::Rebind(PadAction a, PadButton b) {
    // The range test on the action also protects the table access below, since Count converts to
    // kCount, one past the last row.
    if (Index(a) >= kCount || b == PadButton::Count || Refusal(a, b) != Refused::No) {
        engine::Log::Error("pad bindings: cannot bind {} to {}", ActionName(a), engine::PadButtonName(b));
        return false;
    }
    // Only a holder of the same kind blocks the change: Confirm may take a button that Jump holds,
    // but Attack may not.
    for (const PadBinding& other : table_)
        if (other.action != a && other.button == b && IsMenuAction(other.action) == IsMenuAction(a)) {
            engine::Log::Warn("pad bindings: {} is taken by {}", engine::PadButtonName(b), other.name);
            return false;
        }
    table_[Index(a)].button = b;
    return true;
}

PadBindings::Change PadBindings::Bind(PadAction a, PadButton b) {
    Change c;
    // An unknown action or button comes back as Unchanged with no refusal reason.
    if (Index(a) >= kCount || b == PadButton::Count) return c;
    c.why = Refusal(a, b);
    if (c.why != Refused::No) {
        c.result = Change::Result::Refused;
        return c;
    }
    // A reference into the table: it still reads the old button until the last assignment, so the
    // swap has to happen before that.
    PadButton& mine = table_[Index(a)].button;
    if (mine == b) return c;
    c.result = Change::Result::Bound;
    // With the defaults, Bind(Jump, X) finds Attack on X, gives Attack the A button and then puts
    // Jump on X; the result is Swapped with other = Attack and otherButton = A.
    for (PadBinding& other : table_)
        if (other.action != a && other.button == b && IsMenuAction(other.action) == IsMenuAction(a)) {
            // The button `a` gives up may be one the other action must not have (a menu action
            // never lands on the d-pad, since only its own kind trades, and neither holds Start).
            other.button = mine;
            c.result = Change::Result::Swapped;
            c.other = other.action;
            c.otherButton = mine;
        }
    mine = b;
    return c;
}

// A table equal to the defaults gives an empty object, which StorePad takes as a sign to drop the
// stored entry.
nlohmann::json PadBindings::ToJson() const {
    nlohmann::json j = nlohmann::json::object();
    for (size_t i = 0; i < kCount; ++i)
        if (table_[i].button != Defaults()[i].button) j[table_[i].name] = engine::PadButtonName(table_[i].button);
    return j;
}

bool PadBindings::Apply(const nlohmann::json& j) {
    // Resetting first means that each early return below leaves the defaults in force.
    ResetToDefaults();
    if (!j.is_object()) {
        engine::Log::Error("settings: the controller bindings are not an object; the default buttons are used");
        return false;
    }
    // Entries are collected in a copy and compared only once all are in, so a stored swap (Jump on
    // X, Attack on A) passes whatever order its keys come in. Because the copy starts from the
    // defaults, an entry can also clash with an action that was not stored: Jump on X alone
    // collides with Attack's default X.
    std::array<PadBinding, kCount> wanted = Defaults();
    for (auto it = j.begin(); it != j.end(); ++it) {
        PadAction a = ActionFromName(it.key());
        PadButton b = it->is_string() ? engine::PadButtonFromName(it->get<std::string>()) : PadButton::Count;
        if (a == PadAction::Count || b == PadButton::Count || Refusal(a, b) != Refused::No) {
            engine::Log::Error("settings: controller binding {} = {} is not understood or not allowed; the default "
                               "buttons are used",
                               it.key(), it->dump());
            return false;
        }
        wanted[Index(a)].button = b;
    }
    // One button on two actions of a kind would leave one of them unreachable.
    for (size_t i = 0; i < kCount; ++i)
        for (size_t k = i + 1; k < kCount; ++k)
            if (wanted[i].button == wanted[k].button && IsMenuAction(wanted[i].action) == IsMenuAction(wanted[k].action)) {
                engine::Log::Error("settings: the controller button {} is bound to both {} and {}; the default buttons "
                                   "are used",
                                   engine::PadButtonName(wanted[i].button), wanted[i].name, wanted[k].name);
                return false;
            }
    table_ = wanted;
    return true;
}

bool PadBindings::operator==(const PadBindings& o) const {
    // Buttons are enough to compare, as action and name are the same in each table's row.
    for (size_t i = 0; i < kCount; ++i)
        if (table_[i].button != o.table_[i].button) return false;
    return true;
}
