/*
 * Loads the text table, keeps it by id and returns texts in the language taken from the launcher
 * at Init. Once the table is read, a localizer callback lets interface labels look up their texts
 * here; it captures this object, so the destructor removes it. Texts with arguments pass through
 * FillPlaceholders after the lookup.
 */
#include "data/LanguageService.h"

#include "engine/assets/Assets.h"
#include "engine/core/EngineAccess.h"
#include "engine/ui/Text.h"

#include <cctype>

#include "core/GameLanuncher.h"
#include "engine/util/Log.h"

using engine::Log;

void LanguageService::Init() {
    asyncLoadDone = false;
    if (auto* launcher = GameLanuncher::Ins()) currentLanguage = launcher->language;
    engine::CurrentAssets().LoadTextAsync("language", [this](std::shared_ptr<const std::string> text) {
        // A missing table keeps start-up waiting; the loading screen names it.
        if (!text) return;
        ReadLanguageConfigs(*text);
        // Set even when the table yields no rows; each lookup then gives the empty text.
        asyncLoadDone = true;
    });
}

void LanguageService::ReadLanguageConfigs(const std::string& text) {
    std::map<int32_t, LanguageConfig> texts;
    if (auto rows = ReadTable<LanguageConfig>(text, "language")) {
        for (const LanguageConfig& row : *rows) {
            if (texts.count(row.ID)) {
                Log::Error("language: text {} has a second row; the first is kept", row.ID);
                continue;
            }
            texts.emplace(row.ID, row);
        }
    }
    languageConfigDic = std::move(texts);
    // Interface labels that name a text id read it from this table from now on.
    engine::Text::SetLocalizer([this](int id, std::string& out) {
        // Tells an id without a row from a row whose text is empty, since GetLanguage returns the
        // empty text for both.
        if (!languageConfigDic.count(id)) return false;
        out = GetLanguage(id);
        return true;
    });
    // Comes after the new table and the localizer are in place, so that refreshed labels read from
    // them.
    engine::Text::RefreshLocalized();
}

LanguageService::~LanguageService() { engine::Text::SetLocalizer(nullptr); }

std::string LanguageService::GetLanguage(int32_t id) const {
    auto it = languageConfigDic.find(id);
    if (it == languageConfigDic.end()) return {};
    switch (currentLanguage) {
        case Language::CN: return it->second.Chinese;
        case Language::EN: return it->second.English;
    }
    return {};
}

std::string LanguageService::GetLanguage(int32_t id, const std::vector<std::string>& args) const {
    return FillPlaceholders(GetLanguage(id), args);
}

std::string LanguageService::FillPlaceholders(const std::string& text, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '{') {
            size_t close = text.find('}', i + 1);
            // The length limit admits one to three digits, {0} to {999}, which also keeps the
            // index from overflowing; anything longer is copied as plain text.
            if (close != std::string::npos && close > i + 1 && close - i <= 4) {
                bool digits = true;
                size_t index = 0;
                for (size_t k = i + 1; k < close; ++k) {
                    if (!std::isdigit(static_cast<unsigned char>(text[k]))) digits = false;
                    else index = index * 10 + static_cast<size_t>(text[k] - '0');
                }
                // A placeholder without an argument stays as written.
                if (digits && index < args.size()) {
                    out += args[index];
                    // Going on behind the brace means inserted text is not scanned again: an
                    // argument "{1}" stays as it is.
                    i = close + 1;
                    continue;
                }
            }
        }
        out += text[i++];
    }
    return out;
}
