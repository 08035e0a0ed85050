/*
 * Loads the sandbox treasure table in the background and draws random treasure from it by weight.
 * The draw relies on the total that the reader sums up, so rows and total must change together.
 */
#include "data/ConfigService.h"

#include <limits>

#include "engine/assets/Assets.h"
#include "engine/core/EngineAccess.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"

void ConfigService::Init() {
    asyncLoadDone = false;
    engine::CurrentAssets().LoadTextAsync("SandBoxTreasureConfigs", [this](std::shared_ptr<const std::string> text) {
        // A missing table keeps start-up waiting; the loading screen names it.
        if (!text) return;
        ReadSandBoxTreasureConfigs(*text);
        ++asyncLoadedCount;
        if (asyncLoadedCount > 0) asyncLoadDone = true;
    });
}

void ConfigService::ReadSandBoxTreasureConfigs(const std::string& text) {
    auto rows = ReadTable<SandBoxTreasureConfig>(text, "SandBoxTreasureConfigs");
    // An unreadable table leaves an empty list and a total of 0, so draws return nothing.
    sandBoxTreasureConfigs = rows ? std::move(*rows) : std::vector<SandBoxTreasureConfig>{};
    int64_t total = 0;
    for (SandBoxTreasureConfig& entry : sandBoxTreasureConfigs) {
        if (entry.Weights < 0) {
            engine::Log::Error("SandBoxTreasureConfigs: item {} has the negative weight {}; it counts as 0", entry.ItemID,
                               entry.Weights);
            entry.Weights = 0;
        }
        total += entry.Weights;
    }
    // Summed in 64 bits and capped one below the maximum, because the draw adds 1 to it and would
    // otherwise overflow.
    sandBoxTreasureTotalWeights = static_cast<int32_t>(std::min<int64_t>(total, std::numeric_limits<int32_t>::max() - 1));
}

std::vector<SandBoxTreasureConfig> ConfigService::GetSandBoxTreasure() const {
    std::vector<SandBoxTreasureConfig> result;
    std::vector<SandBoxTreasureConfig> left = sandBoxTreasureConfigs;
    for (int draw = 0; draw < kDraws; ++draw) {
        // Drawn over the whole total every time, so a later draw may reach past what is left.
        int32_t r = engine::Random::Range(0, sandBoxTreasureTotalWeights + 1);
        int64_t sum = 0;
        for (auto it = left.begin(); it != left.end(); ++it) {
            sum += it->Weights;
            // With weights 3 and 5, a roll of 3 takes the first row and 4 takes the second. Once
            // the first is gone only 5 is left, so a roll of 7 finds nothing and the result may
            // hold fewer than kDraws rows.
            if (sum >= r) {
                result.push_back(*it);
                // Removing the row from the copy keeps it from being drawn twice; the loop must
                // end here because the iterator is no longer valid.
                left.erase(it);
                break;
            }
        }
    }
    return result;
}
