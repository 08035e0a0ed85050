#pragma once
// The level target: breaking it puts a reward group where it stood and counts toward the level.
#include <string>
#include <vector>

#include "world/BaseBlock.h"

class Block_Random : public BaseBlock {
  public:
    BW_COMPONENT(Block_Random)
    bool clickOnDestroy = false;
    // Reward group templates (block groups); one is drawn at random when the block breaks.
    std::vector<std::string> rewardTemplates;

    void Deserialize(const nlohmann::json& fields) override;
    bool BlockOnDestroy(bool dropItem) override;

  private:
    void SpawnReward();
    bool breaking_ = false;
};
