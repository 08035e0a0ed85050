/*
 * Holds the single bus behind a pointer filled on first use, and maps event numbers to the names
 * that key its listeners.
 */
#include "core/GlobalEvent.h"

#include <memory>

namespace {
std::unique_ptr<GlobalEvent>& Instance() {
    static std::unique_ptr<GlobalEvent> ins;
    return ins;
}
}  // namespace

GlobalEvent& GlobalEvent::Ins() {
    auto& ins = Instance();
    if (!ins) ins = std::make_unique<GlobalEvent>();
    return *ins;
}

// Every listener goes with the bus, and references from earlier Ins() calls dangle.
void GlobalEvent::ResetInstance() { Instance().reset(); }

const char* EventName(eGlobalEvent e) {
    // Must follow the enum's order, as the value is the index: 9 gives "ReSetMap". Names must
    // differ, or two events would share one listener.
    static const char* const names[kGlobalEventCount] = {
        "PlayerJump", "PlayerMove", "PlayerStop", "PlayerAttack", "PlayerInputContent", "PlayerSleep",
        "PlayerEdibleItem", "PlayerIgniteTNT", "CheckPlayerWeapon", "ReSetMap", "UI_GameProcessing_UpdateItem",
        "UI_GameProcessing_UpdatePlayerHPShow", "UI_GameProcessing_UpdateSleepButtonActive",
        "UI_GameProcessing_UpdateIgniteTNTButtonActive", "UI_Packer_UpdateGiftButtonState",
        "UI_Packer_UpdateItems", "UI_GameProcessing_UpdateGuideFinger", "UI_GameProcessing_PlayerInputActive",
        "UI_GameProcessing_ReStartLevelTreasureCloseTime"};
    auto i = static_cast<int32_t>(e);
    return i >= 0 && i < kGlobalEventCount ? names[i] : "Unknown";
}
