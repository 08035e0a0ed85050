#pragma once
// A sign of the hand-made maps: a block that holds a text the player writes.
#include <string>

#include "world/BaseBlock.h"

class Block_Tips : public BaseBlock {
  public:
    BW_COMPONENT(Block_Tips)
    std::string languageKey;
    std::string content;

    void Deserialize(const nlohmann::json& fields) override;
    void Init(const ItemConfig& config) override;
    void BlockOnUpdate(const ItemConfig& config) override;
    bool BlockOnDestroy(bool dropItem) override;
    void SetContent(const std::string& value);
};
