#pragma once
// Localised texts in two languages. Its load arrives with the text table.
#include "core/ServiceBase.h"

class LanguageService : public ServiceBase {
public:
    BW_CLASS_NAME(LanguageService)
};
