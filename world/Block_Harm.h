#pragma once
// A block that hurts the creatures that touch it: once when a contact starts, not while it lasts.
#include "world/BaseBlock.h"

class Block_Harm : public BaseBlock {
  public:
    BW_COMPONENT(Block_Harm)
    float harmPower = 1;
    float repelPower = 10;
    uint32_t harmLayer = 0;

    void Deserialize(const nlohmann::json& fields) override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

  private:
    void Harm(engine::GameObject* other);
};
