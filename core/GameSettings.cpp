#include "core/GameSettings.h"

#include <nlohmann/json.hpp>

#include "engine/util/Json.h"
#include "engine/util/Log.h"

GameSettings& GameSettings::Get() {
    static GameSettings settings;
    return settings;
}

const char* AdStandInModeName(AdStandInMode m) {
    switch (m) {
        case AdStandInMode::Success: return "success";
        case AdStandInMode::Fail: return "fail";
        case AdStandInMode::Never: return "never";
        case AdStandInMode::Window: return "window";
    }
    return "success";
}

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

std::optional<TouchControlsMode> ParseTouchControlsMode(const std::string& s) {
    for (auto m : {TouchControlsMode::Auto, TouchControlsMode::Shown, TouchControlsMode::Hidden})
        if (s == TouchControlsModeName(m)) return m;
    return std::nullopt;
}

namespace {
constexpr std::string_view kSource = "settings";

template <class T>
void Read(const nlohmann::json& j, const char* name, T& out) {
    auto it = j.find(name);
    if (it == j.end()) return;
    if (!engine::ReadValue(*it, out))
        engine::Log::Error("settings: field {} has the wrong type or is out of range, keeping {}", name,
                           nlohmann::json(out).dump());
}
}  // namespace

void GameSettings::Apply(const nlohmann::json& j) {
    if (!j.is_object()) {
        engine::Log::Error("settings: not a JSON object, using defaults");
        return;
    }
    if (auto it = j.find("language"); it != j.end()) {
        if (it->is_string() && (*it == "EN" || *it == "en")) language = Language::EN;
        else if (it->is_string() && (*it == "CN" || *it == "cn" || *it == "zh")) language = Language::CN;
        else engine::Log::Error("settings: unknown language {}", it->dump());
    }
    Read(j, "configHost", configHost);
    Read(j, "productCode", productCode);
    engine::ReadFieldInRange(j, "configConnectTimeoutMs", configConnectTimeoutMs, 0, 600000, kSource);
    engine::ReadFieldInRange(j, "configTotalTimeoutMs", configTotalTimeoutMs, 0, 600000, kSource);
    Read(j, "cipherKey", cipherKey);
    Read(j, "imagePlacementId", imagePlacementId);
    if (auto it = j.find("adMode"); it != j.end()) {
        auto m = it->is_string() ? ParseAdStandInMode(it->get<std::string>()) : std::nullopt;
        if (m) adMode = *m;
        else engine::Log::Error("settings: unknown adMode {}", it->dump());
    }
    engine::ReadFieldInRange(j, "adWindowSeconds", adWindowSeconds, 0.0f, 3600.0f, kSource);
    Read(j, "logGAEvent", logGAEvent);
    Read(j, "tutorial", tutorial);
    if (auto it = j.find("touchControls"); it != j.end()) {
        auto m = it->is_string() ? ParseTouchControlsMode(it->get<std::string>()) : std::nullopt;
        if (m) touchControls = *m;
        else engine::Log::Error("settings: unknown touchControls {}, keeping {}", it->dump(),
                                TouchControlsModeName(touchControls));
    }
    Read(j, "debugKeys", debugKeys);
    engine::ReadFieldInRange(j, "windowWidth", windowWidth, kMinWindowSide, kMaxWindowSide, kSource);
    engine::ReadFieldInRange(j, "windowHeight", windowHeight, kMinWindowSide, kMaxWindowSide, kSource);
    Read(j, "fullscreen", fullscreen);
    Read(j, "fontEnglish", fontEnglish);
    Read(j, "fontChinese", fontChinese);
}

nlohmann::json GameSettings::ToJson() const {
    nlohmann::json j;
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
