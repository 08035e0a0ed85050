#pragma once
// What each game controller button does. The defaults are one table; the table in force is a copy a
// settings window may change (rebind, reset) and the help text reads, so nothing else names a button.
// The sticks are not bound: the left one walks and climbs (and moves the focus in menus), the right
// one moves the break/place cursor.
#include <array>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/input/Input.h"

enum class PadAction {
    Jump,
    BreakPlace, // at the cursor
    Attack,
    Eat,
    Sleep,
    IgniteTNT,
    Bag,
    Treasure,
    Pause,
    SlotLeft,
    SlotRight,
    Confirm, // menus, and the tutorial's cut-out
    Back,    // menus: the frontmost window's close or back button
    Count
};

struct PadBinding {
    PadAction action;
    const char* name; // stable name of the action, for stored choices
    engine::PadButton button;
};

class PadBindings {
  public:
    static constexpr size_t kCount = static_cast<size_t>(PadAction::Count);
    // The shipped bindings.
    static const std::array<PadBinding, kCount>& Defaults();
    // The bindings in force for the running program.
    static PadBindings& Current();

    PadBindings() { ResetToDefaults(); }
    void ResetToDefaults();
    engine::PadButton ButtonFor(PadAction a) const { return table_[Index(a)].button; }
    // Binds a button; false for an unknown action or button, a refused one (see Refusal) or one
    // another action holds. Two actions may share a button only when one is a menu action and the
    // other a play action (A both jumps and confirms).
    bool Rebind(PadAction a, engine::PadButton b);

    // Why `b` may never be bound to `a`, whatever the rest of the table holds.
    enum class Refused {
        No,
        Reserved,   // Start pauses and Guide belongs to the system, for every action
        Fixed,      // the pause stays on Start, so the pause can always be opened and left
        MenuFocus,  // the d-pad moves the focus in menus, so it cannot confirm or go back there
    };
    static Refused Refusal(PadAction a, engine::PadButton b);
    static bool IsFixed(PadAction a) { return a == PadAction::Pause; }

    struct Change {
        enum class Result { Bound, Swapped, Unchanged, Refused } result = Result::Unchanged;
        Refused why = Refused::No;
        // Swapped: the action of the same kind that held the button, and the one it got instead.
        PadAction other = PadAction::Count;
        engine::PadButton otherButton = engine::PadButton::Count;
    };
    // The settings window's rebinding: a refused button changes nothing; a button another action
    // of the same kind holds is swapped, that action taking the button `a` had.
    Change Bind(PadAction a, engine::PadButton b);

    // What the player stored: only the actions that differ from the defaults, {"jump": "leftstick"}.
    nlohmann::json ToJson() const;
    // Starts from the defaults. Anything not understood (unknown action or button, a refused
    // button, one button on two actions of a kind) is logged and the defaults hold for the whole
    // table; false then.
    bool Apply(const nlohmann::json& j);
    bool operator==(const PadBindings& o) const;
    const std::array<PadBinding, kCount>& table() const { return table_; }
    static const char* ActionName(PadAction a);
    static PadAction ActionFromName(const std::string& name);
    static bool IsMenuAction(PadAction a) { return a == PadAction::Confirm || a == PadAction::Back; }

    bool Pressed(const engine::Input& in, PadAction a) const { return in.GetPadButtonDown(ButtonFor(a)); }
    bool Released(const engine::Input& in, PadAction a) const { return in.GetPadButtonUp(ButtonFor(a)); }
    bool Held(const engine::Input& in, PadAction a) const { return in.GetPadButton(ButtonFor(a)); }

  private:
    static size_t Index(PadAction a) { return static_cast<size_t>(a); }
    std::array<PadBinding, kCount> table_;
};

// Who the pad speaks to this frame, settled once at the start of the frame by the interface: the
// world (walking, the cursor, the HUD's actions), a menu's focus, the tutorial's cut-out, or nobody.
enum class PadRoute { None, Play, Menu, Guide };
struct PadRouting {
    static PadRoute& Current() {
        static PadRoute route = PadRoute::None;
        return route;
    }
};
