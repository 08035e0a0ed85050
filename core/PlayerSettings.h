#pragma once
// The player's own choices from the settings window, kept in the key-value store under their own
// key. They lie over the installed defaults (settings.json) and under the command line, which still
// wins for the run it starts. Only what the player set is stored, so a later change of the installed
// defaults reaches every field the player left alone.
//
// Stored form: {"masterVolume": 0.8, "fullscreen": true, "uiScale": 1.25, "language": "CN",
//               "touchControls": "shown", "keys": {"jump": ["w", ""]}, "pad": {"jump": "leftstick"}, ...}
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {
class KeyValueStore;
}
struct GameSettings;
class KeyBindings;
class PadBindings;

class PlayerSettings {
  public:
    static constexpr const char* StoreKey = "PlayerSettings";
    static constexpr const char* UnreadableKeyPrefix = "PlayerSettings.unreadable.";
    // The fields a player may set (besides "keys" and "pad").
    static constexpr const char* kFields[] = {"masterVolume", "musicVolume", "effectsVolume", "fullscreen",
                                              "windowWidth",  "windowHeight", "uiScale",      "language",
                                              "touchControls"};

    static PlayerSettings& Get();

    // Reads the stored choices into `settings`, `keys` and `pad`. A stored value that cannot be read
    // whole (not JSON, not an object, a field of the wrong type or out of range, a key or controller
    // table that does not hold) is kept aside under UnreadableKeyPrefix + time, logged, and the
    // installed defaults hold.
    void Load(engine::KeyValueStore& store, GameSettings& settings, KeyBindings& keys, PadBindings& pad);

    // One choice of the window: applied to `settings` at once and stored. False (and nothing
    // changes) when the value is not acceptable for the field.
    bool Set(engine::KeyValueStore& store, GameSettings& settings, const std::string& field,
             const nlohmann::json& value);
    // The key table as it stands now is the player's choice (after a rebinding or a reset).
    bool StoreKeys(engine::KeyValueStore& store, const KeyBindings& keys);
    // The same for the controller's buttons.
    bool StorePad(engine::KeyValueStore& store, const PadBindings& pad);

    const nlohmann::json& choices() const { return choices_; }
    void Clear() { choices_ = nlohmann::json::object(); }

    // Puts the sound levels and the interface scale of `settings` into force, and asks the window
    // (when there is one) for its size and mode.
    static void ApplyLive(const GameSettings& settings);
    // Set by the desktop front end: puts the window's size and fullscreen mode into force.
    static std::function<void(const GameSettings&)> applyDisplay;

  private:
    bool Save(engine::KeyValueStore& store);
    nlohmann::json choices_ = nlohmann::json::object();
};
