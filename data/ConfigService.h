#pragma once
// The sandbox treasure table and the draws of the starting items offered in a new sandbox world.
#include <string>
#include <vector>

#include "core/ServiceBase.h"
#include "data/SandBoxTreasureConfig.h"

class ConfigService : public ServiceBase {
public:
    BW_CLASS_NAME(ConfigService)
    static constexpr int kDraws = 3;

    std::vector<SandBoxTreasureConfig> sandBoxTreasureConfigs;
    int32_t sandBoxTreasureTotalWeights = 0;
    int32_t asyncLoadedCount = 0;

    void Init() override;
    void ReadSandBoxTreasureConfigs(const std::string& text);
    // Up to three distinct entries drawn by weight, in draw order.
    std::vector<SandBoxTreasureConfig> GetSandBoxTreasure() const;
};
