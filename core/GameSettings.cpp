/*
 * Holds the one set of settings shared by the program and converts it from and to JSON. Apply
 * merges an object into the current values: an absent field changes nothing, and a bad one is
 * reported and skipped while the rest are still read. The mode names serve both directions, since
 * the parsers compare against the same functions that ToJson writes with.
 */
#include "core/GameSettings.h"

#include <nlohmann/json.hpp>

#include "engine/util/Json.h"
#include "engine/util/Log.h"

// Built on the first call and shared from then on, so Apply has to run before a reader such as the
// launcher's Awake for its values to count there.
GameSettings& GameSettings::Get() {
    static GameSettings settings;
    return settings;
}

// These strings are the stored form, so renaming one makes existing settings with the old word
// unreadable.
const char* AdStandInModeName(AdStandInMode m) {
    switch (m) {
        case AdStandInMode::Success: return "success";
        case AdStandInMode::Fail: return "fail";
        case AdStandInMode::Never: return "never";
        case AdStandInMode::Window: return "window";
    }
    // Reached only by a value outside the enumerators, for instance from a cast.
    return "success";
}

// Tries each listed mode's name, so a new mode must be added to this list as well as to the
// switch. The match is exact: "fail" parses, "Fail" gives nullopt.
std::optional<AdStandInMode> ParseAdStandInMode(const std::string& s) {
    for (auto m : {AdStandInMode::Success, AdStandInMode::Fail, AdStandInMode::Never, AdStandInMode::Window})
        if (s == AdStandInModeName(m)) return m;
    return std::nullopt;
}

const char* TouchControlsModeName(TouchControlsMode m) {
    switch (m) {
        case TouchControlsMode::Auto: return "auto";
        case TouchControlsMode::Shown: return "shown";
        case TouchControlsMode::Hidden: return "hidden";
    }
    return "auto";
}

// Works like ParseAdStandInMode, and its list must likewise grow with the enum.
std::optional<TouchControlsMode> ParseTouchControlsMode(const std::string& s) {
    for (auto m : {TouchControlsMode::Auto, TouchControlsMode::Shown, TouchControlsMode::Hidden})
        if (s == TouchControlsModeName(m)) return m;
    return std::nullopt;
}

namespace {
constexpr std::string_view kSource = "settings";

template <class T>
bool Read(const nlohmann::json& j, const char* name, T& out) {
    // An absent field counts as success and leaves out untouched, so a file may hold only the
    // settings it wants to change.
    auto it = j.find(name);
    if (it == j.end()) return true;
    bool ok = engine::ReadValue(*it, out);
    if (!ok)
        engine::Log::Error("settings: field {} has the wrong type or is out of range, keeping {}", name,
                           nlohmann::json(out).dump());
    return ok;
}
// A field present and out of range counts as unreadable.
template <class T>
bool InRange(const nlohmann::json& j, const char* name, T& out, T min, T max) {
    // The contains test separates the two ways to end up without a value: absent is fine, present
    // but rejected is a failure.
    return engine::ReadFieldInRange(j, name, out, min, max, kSource) || !j.contains(name);
}
}  // namespace

// Not all-or-nothing. False means at least one field was refused, yet the good fields before and
// after it have been applied; only a non-object root changes nothing.
bool GameSettings::Apply(const nlohmann::json& j) {
    bool ok = true;
    if (!j.is_object()) {
        engine::Log::Error("settings: not a JSON object, using defaults");
        return false;
    }
    if (auto it = j.find("language"); it != j.end()) {
        if (it->is_string() && (*it == "EN" || *it == "en")) language = Language::EN;
        else if (it->is_string() && (*it == "CN" || *it == "cn" || *it == "zh")) language = Language::CN;
        else {
            // The previous language stays, and if none was set the launcher goes on using the
            // scene's.
            engine::Log::Error("settings: unknown language {}", it->dump());
            ok = false;
        }
    }
    // &= evaluates its right side even when ok is already false, so one bad field doesn't stop the
    // later ones from being read. Writing ok = ok && Read(...) would skip them.
    ok &= Read(j, "configHost", configHost);
    ok &= Read(j, "productCode", productCode);
    ok &= InRange(j, "configConnectTimeoutMs", configConnectTimeoutMs, 0, 600000);
    ok &= InRange(j, "configTotalTimeoutMs", configTotalTimeoutMs, 0, 600000);
    ok &= Read(j, "cipherKey", cipherKey);
    ok &= Read(j, "imagePlacementId", imagePlacementId);
    if (auto it = j.find("adMode"); it != j.end()) {
        // The is_string test comes first because get<std::string> throws on a number or other
        // type; such a value ends up as unknown instead.
        auto m = it->is_string() ? ParseAdStandInMode(it->get<std::string>()) : std::nullopt;
        if (m) adMode = *m;
        else {
            engine::Log::Error("settings: unknown adMode {}", it->dump());
            ok = false;
        }
    }
    // T is deduced from the field and both limits together, so the limits need the field's exact
    // type: 0.0f here, not 0.
    ok &= InRange(j, "adWindowSeconds", adWindowSeconds, 0.0f, 3600.0f);
    ok &= Read(j, "logGAEvent", logGAEvent);
    ok &= Read(j, "tutorial", tutorial);
    if (auto it = j.find("touchControls"); it != j.end()) {
        auto m = it->is_string() ? ParseTouchControlsMode(it->get<std::string>()) : std::nullopt;
        if (m) touchControls = *m;
        else {
            engine::Log::Error("settings: unknown touchControls {}, keeping {}", it->dump(),
                               TouchControlsModeName(touchControls));
            ok = false;
        }
    }
    ok &= Read(j, "debugKeys", debugKeys);
    ok &= InRange(j, "windowWidth", windowWidth, kMinWindowSide, kMaxWindowSide);
    ok &= InRange(j, "windowHeight", windowHeight, kMinWindowSide, kMaxWindowSide);
    ok &= Read(j, "fullscreen", fullscreen);
    ok &= InRange(j, "uiScale", uiScale, kMinUiScale, kMaxUiScale);
    ok &= InRange(j, "masterVolume", masterVolume, 0.0f, 1.0f);
    ok &= InRange(j, "musicVolume", musicVolume, 0.0f, 1.0f);
    ok &= InRange(j, "effectsVolume", effectsVolume, 0.0f, 1.0f);
    ok &= Read(j, "fontEnglish", fontEnglish);
    ok &= Read(j, "fontChinese", fontChinese);
    return ok;
}

// Writes only some of the fields Apply reads; volumes, timeouts, uiScale and cipherKey, among
// others, are left out, so the result isn't a full copy.
nlohmann::json GameSettings::ToJson() const {
    nlohmann::json j;
    // Left out when unset, so that after reading the result back the launcher still falls back to
    // the scene's language.
    if (language) j["language"] = *language == Language::CN ? "CN" : "EN";
    j["configHost"] = configHost;
    j["productCode"] = productCode;
    j["adMode"] = AdStandInModeName(adMode);
    j["logGAEvent"] = logGAEvent;
    j["tutorial"] = tutorial;
    j["touchControls"] = TouchControlsModeName(touchControls);
    j["windowWidth"] = windowWidth;
    j["windowHeight"] = windowHeight;
    return j;
}
