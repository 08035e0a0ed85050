/*
 * Fills the label of its object with the text of languageID, at Start when loading is already
 * complete, or else when the launcher reports it. ShowText looks the text up and offers it to the
 * setText callback, then to a Text component, then to the named message, stopping at the first
 * that applies. OnDestroy ends the wait, because the waiting callback captures this component.
 */
#include "data/LanguageText.h"

#include "engine/ui/Text.h"

#include <nlohmann/json.hpp>

#include "core/GameLanuncher.h"
#include "data/LanguageService.h"
#include "engine/core/GameObject.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"

BW_REGISTER_COMPONENT(LanguageText);

void LanguageText::Deserialize(const nlohmann::json& fields) {
    Component::Deserialize(fields);
    // A missing field keeps the default id silently; one that is present but unreadable is logged.
    if (fields.contains("languageID") && !engine::ReadField(fields, "languageID", languageID))
        engine::Log::Error("LanguageText: languageID {} is not a whole number", fields["languageID"].dump());
}

void LanguageText::Start() {
    auto* launcher = GameLanuncher::Ins();
    if (!launcher) return;
    if (launcher->allProgramLoadDone) {
        ShowText();
        return;
    }
    waitAsyncLoadedDB = launcher->SubAsyncLoaded([this](const bool& loaded) {
        if (!loaded) return;
        ShowText();
        // Ends the subscription, so a later report does not set the text again.
        waitAsyncLoadedDB.Dispose();
    });
}

void LanguageText::OnDestroy() { waitAsyncLoadedDB.Dispose(); }

void LanguageText::ShowText() {
    auto* launcher = GameLanuncher::Ins();
    languageService = launcher ? launcher->GetService<LanguageService>() : nullptr;
    if (!languageService) return;
    shownText = languageService->GetLanguage(languageID);
    textShown = true;
    if (setText) {
        setText(shownText);
        return;
    }
    if (auto* label = gameObject()->GetComponent<engine::Text>()) {
        label->SetText(shownText);
        return;
    }
    if (!gameObject()->SendMessage(kSetTextMessage, shownText))
        engine::Log::Error("LanguageText {} on {}: no label on the object takes the text", languageID, gameObject()->name());
}
