#pragma once
// Every text shown to the player, in two languages; hands out the text of an id in the language of
// the build, optionally with {0}, {1}, ... filled in.
#include <map>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/Language.h"
#include "core/ServiceBase.h"
#include "data/LanguageConfig.h"

class LanguageService : public ServiceBase {
public:
    BW_CLASS_NAME(LanguageService)

    std::map<int32_t, LanguageConfig> languageConfigDic;
    Language currentLanguage = Language::EN;

    ~LanguageService() override;
    void Init() override;
    void ReadLanguageConfigs(const std::string& text);

    // The text of the id, or the empty text when the table has none.
    std::string GetLanguage(int32_t id) const;
    // The text with every {i} replaced by the i-th argument.
    std::string GetLanguage(int32_t id, const std::vector<std::string>& args) const;
    template <class... Args>
    std::string Format(int32_t id, const Args&... args) const {
        return GetLanguage(id, std::vector<std::string>{fmt::format("{}", args)...});
    }

    static std::string FillPlaceholders(const std::string& text, const std::vector<std::string>& args);
};
