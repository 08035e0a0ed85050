// The data tables: every table reader (and the block sprite and wheel assets) takes any text
// without a crash (a bad row is logged and left out, a bad table leaves the defaults). Each input is
// given to every reader.
#include <map>
#include <string>
#include <vector>

#include "data/ConfigService.h"
#include "data/DropConfig.h"
#include "data/ItemService.h"
#include "data/LanguageService.h"
#include "data/SkinServices.h"
#include "data/LevelRewardConfig.h"
#include "engine/util/Json.h"
#include "fuzz/FuzzSupport.h"
#include "ui/TurntableService.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    const std::string text = fuzz::Text(data, size);
    ItemService items;
    if (auto asset = engine::ParseJson(text, "BlockAssetConfigs")) items.ReadBlockSprites(*asset);
    items.ReadItemConfigs(text);
    items.ReadItemComposites(text);
    std::map<int32_t, DropConfig> drops;
    ItemService::ReadDropConfigs(text, drops, "ItemDropConfigs", "物品掉落表中 ID 与 Count 数量不符");
    SkinServices skins;
    skins.ReadSkinConfigs(text);
    ConfigService config;
    config.ReadSandBoxTreasureConfigs(text);
    // The level reward table, read as the record's service reads it.
    if (auto rows = ReadTable<LevelRewardConfig>(text, "LevelRewardConfig")) {
        std::vector<std::string> faults;
        for (const LevelRewardConfig& row : *rows) ParseLevelTreasure(row.Treasure, &faults);
    }
    LanguageService language;
    language.ReadLanguageConfigs(text);
    TurntableService wheel;
    wheel.ReadTurntableConfigs(text);
    if (auto asset = engine::ParseJson(text, "TurntableAssetConfigs")) wheel.ReadTurntableAssetConfigs(*asset);
    return 0;
}
