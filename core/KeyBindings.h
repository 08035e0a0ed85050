#pragma once
// The one table of keyboard bindings: every action of play has a main key and may have a second
// one (the arrow keys, Tab). The desktop input and the HUD read it every frame, so a change in the
// settings window takes effect at once. A few keys belong to the program and are never bound.
#include <array>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/input/Input.h"

enum class KeyAction {
    MoveLeft, MoveRight, ClimbUp, ClimbDown, Jump, Attack, Bag, Eat, Sleep, IgniteTNT, Treasure,
    Slot1, Slot2, Slot3, Slot4, Slot5, Slot6, Slot7,
    Count
};
constexpr int kKeyActionCount = static_cast<int>(KeyAction::Count);
// The name an action has in the stored settings ("jump", "slot3").
const char* KeyActionName(KeyAction a);
std::optional<KeyAction> KeyActionFromName(const std::string& name);

class KeyBindings {
  public:
    static constexpr int kKeysPerAction = 2;
    using Keys = std::array<engine::Key, kKeysPerAction>;

    // The table in use.
    static KeyBindings& Get();
    static KeyBindings Defaults();

    const Keys& keys(KeyAction a) const { return keys_[static_cast<size_t>(a)]; }
    engine::Key key(KeyAction a, int slot = 0) const { return keys(a)[static_cast<size_t>(slot)]; }
    bool Held(const engine::Input& in, KeyAction a) const;
    bool Pressed(const engine::Input& in, KeyAction a) const;

    // Keys the program keeps for itself: Esc (pause, back), F11 and Alt (+Enter) (fullscreen),
    // F12 (screenshot), and P while the debug keys are on. `why` names the use.
    static bool IsReserved(engine::Key k, bool debugKeys, std::string* why = nullptr);

    struct Change {
        enum class Result { Bound, Swapped, Unchanged, Reserved } result = Result::Unchanged;
        // Swapped: the action that held the key, and the key it got in exchange (Unknown: none).
        KeyAction other = KeyAction::Count;
        engine::Key otherKey = engine::Key::Unknown;
    };
    // Binds `k` to `a` in `slot`. A reserved key is refused; a key another action holds is swapped:
    // that action takes the key `a` had there.
    Change Bind(KeyAction a, int slot, engine::Key k, bool debugKeys);
    void ResetToDefaults() { *this = Defaults(); }
    // The action that holds a key, if any.
    std::optional<KeyAction> ActionOf(engine::Key k, int* slot = nullptr) const;

    // What the player stored: only the actions that differ from the defaults, as {"jump": ["space"]}.
    nlohmann::json ToJson() const;
    // Starts from the defaults; unknown actions, unknown or reserved keys and a key bound twice are
    // logged and left at their defaults. False when anything was skipped.
    bool Apply(const nlohmann::json& j, bool debugKeys);

    // How a key is written on screen ("Space", "F", "Left").
    static std::string DisplayName(engine::Key k);
    // "A/D" style text for the hint line and the help page.
    std::string Shown(KeyAction a) const;

    bool operator==(const KeyBindings&) const = default;

  private:
    std::array<Keys, kKeyActionCount> keys_{};
};
