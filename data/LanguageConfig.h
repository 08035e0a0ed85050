#pragma once
// One text of the text table "language", in both languages. Texts may hold {0}, {1}, ...
#include <cstdint>
#include <string>

#include "data/TableReader.h"

struct LanguageConfig {
    int32_t ID = 0;
    std::string Chinese;
    std::string English;

    static LanguageConfig FromRow(TableRow& r) {
        LanguageConfig c;
        r.Field("ID", c.ID);
        r.Field("Chinese", c.Chinese);
        r.Field("English", c.English);
        return c;
    }
};
