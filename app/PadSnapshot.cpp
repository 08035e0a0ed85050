// The game controller in the snapshot: whether a pad is in, whom it speaks to, the focused button of a
// window, the break/place cursor, and the bindings in force.
#include <nlohmann/json.hpp>

#include "core/GameLanuncher.h"
#include "core/PadBindings.h"
#include "creatures/Player.h"
#include "creatures/PlayerManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Snapshot.h"
#include "engine/ui/Selectable.h"
#include "ui/PadControl.h"

namespace {
const char* RouteName(PadRoute r) {
    switch (r) {
    case PadRoute::Play: return "play";
    case PadRoute::Menu: return "menu";
    case PadRoute::Guide: return "guide";
    // None leaves the switch and shares the last return with values outside the enum.
    case PadRoute::None: break;
    }
    return "none";
}

nlohmann::json PadSection() {
    // Without an engine there is no input to read, so the whole section is null.
    if (!engine::Engine::Exists()) return nullptr;
    const engine::Input& in = engine::Engine::Get().input;
    nlohmann::json j{{"connected", in.padConnected()}, {"route", RouteName(PadRouting::Current())}};
    auto* pad = engine::Engine::Get().GetModule<PadControl>();
    engine::Selectable* focus = pad ? pad->focused() : nullptr;
    // Focus counts only on the Menu route. A control that PadControl still holds under another
    // route is reported as null.
    j["focus"] = focus && PadRouting::Current() == PadRoute::Menu
                     ? nlohmann::json{{"window", pad->focusWindow()}, {"control", focus->gameObject()->name()}}
                     : nlohmann::json(nullptr);
    auto* l = GameLanuncher::Ins();
    // Managers are asked for only after allProgramLoadDone. Until then the player stays null, and
    // the cursor below is written as null.
    auto* pm = l && l->allProgramLoadDone ? l->GetManager<PlayerManager>() : nullptr;
    Player* player = pm ? pm->GetPlayer() : nullptr;
    if (player && player->padInput().cursorShown()) {
        engine::Vec2 c = player->padInput().cursorCell();
        j["cursor"] = {{"x", c.x}, {"y", c.y}};
    } else {
        j["cursor"] = nullptr;
    }
    // Starts as an object so that an empty table gives {} and not null. Rows are keyed by name, so
    // of two rows with the same name the later one would remain.
    nlohmann::json bindings = nlohmann::json::object();
    for (const PadBinding& b : PadBindings::Current().table())
        bindings[b.name] = engine::PadButtonName(b.button);
    j["bindings"] = bindings;
    return j;
}
} // namespace

void RegisterPadSnapshot() {
    engine::Snapshot::AddSection("pad", PadSection);
}
