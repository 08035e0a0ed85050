#pragma once
// Puts the text of an id on the label of its own object once start-up has completed, once.
//
// The label is reached through the named message "SetText" with the text as argument, which the
// interface's text label answers; `setText`, when set, is used instead (for labels of other kinds).
#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Stream.h"

class LanguageService;

class LanguageText : public engine::Component {
public:
    BW_COMPONENT(LanguageText)
    static constexpr const char* kSetTextMessage = "SetText";

    int32_t languageID = 0;
    std::function<void(const std::string&)> setText;
    LanguageService* languageService = nullptr;
    engine::Subscription waitAsyncLoadedDB;
    std::string shownText;
    bool textShown = false;

    void Deserialize(const nlohmann::json& fields) override;
    void Start() override;
    void OnDestroy() override;

private:
    void ShowText();
};
