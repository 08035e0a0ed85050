#include "core/PadBindings.h"

#include "engine/util/Log.h"

using engine::PadButton;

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

PadAction PadBindings::ActionFromName(const std::string& name) {
    for (const PadBinding& b : Defaults())
        if (name == b.name) return b.action;
    return PadAction::Count;
}

bool PadBindings::Rebind(PadAction a, PadButton b) {
    if (Index(a) >= kCount || b == PadButton::Count) {
        engine::Log::Error("pad bindings: cannot bind {} to {}", ActionName(a), engine::PadButtonName(b));
        return false;
    }
    for (const PadBinding& other : table_)
        if (other.action != a && other.button == b && IsMenuAction(other.action) == IsMenuAction(a)) {
            engine::Log::Warn("pad bindings: {} is taken by {}", engine::PadButtonName(b), other.name);
            return false;
        }
    table_[Index(a)].button = b;
    return true;
}
