#pragma once
// A creature that wanders, takes damage and dies with its drop. The creature templates use it
// until their monster and neutral kinds exist.
#include "creatures/OrganismBase.h"

class WanderingOrganism : public OrganismBase {
  public:
    BW_COMPONENT(WanderingOrganism)
    // Seconds between death and removal (the "die" animation plays meanwhile).
    float deadRecycleDelay = 1;

    void Deserialize(const nlohmann::json& fields) override;
    void OnUpdate() override;
    void OnFixedUpdate() override;
    void OnDamage(float value, engine::Vec3 worldPos, float repelPower) override;

  protected:
    void OnHit(float value, engine::Vec3 worldPos) override;
    void OnDie() override;
};
