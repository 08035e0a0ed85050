#pragma once
// The neutral creature: it only wanders, never fights back, and is hunted for its drops.
#include "creatures/OrganismBase.h"

class NeutralOrganism : public OrganismBase {
  public:
    BW_COMPONENT(NeutralOrganism)
    BW_CLONEABLE(NeutralOrganism)
    static constexpr float kDeadDelay = 1;

    void Init() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;
    using OrganismBase::OnDamage;
    void OnDamage(float value, engine::Vec3 worldPos, float repelPower) override;
    void Dead(float delay) override;

  protected:
    void OnHit(float value, engine::Vec3 worldPos) override;
};
