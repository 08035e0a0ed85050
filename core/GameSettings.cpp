#include "core/GameSettings.h"

#include <nlohmann/json.hpp>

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

namespace {
template <class T>
void Read(const nlohmann::json& j, const char* name, T& out) {
    auto it = j.find(name);
    if (it == j.end()) return;
    try {
        out = it->get<T>();
    } catch (const std::exception&) {
        engine::Log::Error("settings: field {} has the wrong type, keeping {}", name, nlohmann::json(out).dump());
    }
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
    Read(j, "configConnectTimeoutMs", configConnectTimeoutMs);
    Read(j, "configTotalTimeoutMs", configTotalTimeoutMs);
    Read(j, "cipherKey", cipherKey);
    Read(j, "imagePlacementId", imagePlacementId);
    if (auto it = j.find("adMode"); it != j.end()) {
        auto m = it->is_string() ? ParseAdStandInMode(it->get<std::string>()) : std::nullopt;
        if (m) adMode = *m;
        else engine::Log::Error("settings: unknown adMode {}", it->dump());
    }
    Read(j, "adWindowSeconds", adWindowSeconds);
    Read(j, "logGAEvent", logGAEvent);
    Read(j, "tutorial", tutorial);
    Read(j, "debugKeys", debugKeys);
    Read(j, "windowWidth", windowWidth);
    Read(j, "windowHeight", windowHeight);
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
    j["windowWidth"] = windowWidth;
    j["windowHeight"] = windowHeight;
    return j;
}
