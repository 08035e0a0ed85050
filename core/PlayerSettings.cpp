/*
 * Loads, changes and stores the player's own choices, and puts the live ones into force. choices_
 * mirrors the stored JSON and holds only what was set, while the effective values live in the
 * GameSettings, KeyBindings and PadBindings objects that callers pass in. Load fills both sides at
 * start-up; Set, StoreKeys and StorePad then update choices_ and write it out through Save.
 * Changing a setting does not itself alter sound or window: ApplyLive does that.
 */
#include "core/PlayerSettings.h"

#include <algorithm>

#include "core/GameSettings.h"
#include "core/KeyBindings.h"
#include "core/PadBindings.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Canvas.h"
#include "engine/util/KeyValueStore.h"
#include "engine/util/Log.h"

// Empty until a front end sets it, so ApplyLive tests it before calling.
std::function<void(const GameSettings&)> PlayerSettings::applyDisplay;

PlayerSettings& PlayerSettings::Get() {
    static PlayerSettings p;
    return p;
}

namespace {
bool IsPlayerField(const std::string& name) {
    return std::find_if(std::begin(PlayerSettings::kFields), std::end(PlayerSettings::kFields),
                        [&](const char* f) { return name == f; }) != std::end(PlayerSettings::kFields);
}
}  // namespace

void PlayerSettings::Load(engine::KeyValueStore& store, GameSettings& settings, KeyBindings& keys, PadBindings& pad) {
    // Choices and both binding tables go back to defaults before anything is read, so the early
    // returns leave nothing from a previous load. The settings object is not reset; it keeps the
    // values the caller passed in.
    choices_ = nlohmann::json::object();
    keys.ResetToDefaults();
    pad.ResetToDefaults();
    if (!store.Has(StoreKey)) return;
    std::string text = store.GetString(StoreKey);
    std::string why;
    // With exceptions turned off, bad text yields a discarded value, which is tested below.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    // Everything is tried on copies, so a fault in the last part, the controller table, cannot
    // leave the earlier parts half applied.
    GameSettings trial = settings;
    KeyBindings trialKeys = keys;
    PadBindings trialPad;
    if (j.is_discarded()) why = "not JSON";
    else if (!j.is_object()) why = "not an object";
    else {
        // One unknown field rejects the whole stored value, so a name taken out of kFields makes
        // older stores that hold it unreadable.
        for (auto it = j.begin(); it != j.end() && why.empty(); ++it)
            if (it.key() != "keys" && it.key() != "pad" && !IsPlayerField(it.key())) why = "unknown field " + it.key();
        // The two binding tables have their own Apply methods, so they are taken out before the
        // plain fields are checked.
        nlohmann::json fields = j;
        fields.erase("keys");
        fields.erase("pad");
        if (why.empty() && !trial.Apply(fields)) why = "a field of the wrong type or out of range";
        if (why.empty() && j.contains("keys") && !trialKeys.Apply(j["keys"], trial.debugKeys))
            why = "the key table does not hold";
        if (why.empty() && j.contains("pad") && !trialPad.Apply(j["pad"])) why = "the controller table does not hold";
    }
    if (!why.empty()) {
        auto kept = store.KeepAside(UnreadableKeyPrefix, text);
        // The original key is deleted only once a copy has been kept; otherwise it stays in the
        // store.
        if (kept) {
            store.DeleteKey(StoreKey);
            engine::Log::Error("settings: the stored player settings are unreadable ({}); they are kept under {} and "
                               "the installed defaults are used",
                               why, *kept);
        } else {
            engine::Log::Error("settings: the stored player settings are unreadable ({}) and could not be kept aside; "
                               "the installed defaults are used",
                               why);
        }
        return;
    }
    settings = trial;
    keys = trialKeys;
    pad = trialPad;
    choices_ = j;
    engine::Log::Info("settings: the player's choices are read from the store ({} fields)", j.size());
}

bool PlayerSettings::Set(engine::KeyValueStore& store, GameSettings& settings, const std::string& field,
                         const nlohmann::json& value) {
    if (!IsPlayerField(field)) {
        engine::Log::Error("settings: {} is not a setting of the player", field);
        return false;
    }
    // Apply runs on a copy, so a rejected value leaves the caller's settings as they were.
    GameSettings trial = settings;
    if (!trial.Apply(nlohmann::json{{field, value}})) return false;
    settings = trial;
    choices_[field] = value;
    // The choice is already in settings and choices_ here, so a false from a failed write leaves
    // it in force for this run.
    return Save(store);
}

bool PlayerSettings::StoreKeys(engine::KeyValueStore& store, const KeyBindings& keys) {
    nlohmann::json k = keys.ToJson();
    // A table with nothing to store removes its entry, so the defaults apply again on the next
    // load.
    if (k.empty()) choices_.erase("keys");
    else choices_["keys"] = k;
    return Save(store);
}

bool PlayerSettings::StorePad(engine::KeyValueStore& store, const PadBindings& pad) {
    nlohmann::json p = pad.ToJson();
    if (p.empty()) choices_.erase("pad");
    else choices_["pad"] = p;
    return Save(store);
}

bool PlayerSettings::Save(engine::KeyValueStore& store) {
    // Writes all choices as one JSON text, replacing the previous one.
    if (store.SetString(StoreKey, choices_.dump())) return true;
    engine::Log::Error("settings: the player's choices could not be stored");
    return false;
}

void PlayerSettings::ApplyLive(const GameSettings& s) {
    engine::Audio& audio = engine::Audio::Get();
    audio.SetMasterVolume(s.masterVolume);
    audio.SetMusicVolume(s.musicVolume);
    audio.SetEffectsVolume(s.effectsVolume);
    // Clamped here too, so the canvas scale stays within the limits whatever the settings hold.
    engine::Canvas::interfaceScale = std::clamp(s.uiScale, GameSettings::kMinUiScale, GameSettings::kMaxUiScale);
    if (applyDisplay) applyDisplay(s);
}
