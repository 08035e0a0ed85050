#pragma once
// The exploding monster: wanders and chases like the melee monster, but within attackRadius of the
// player it stops and lights a fuse, flashes red ever faster for delayTime seconds and bursts like a
// TNT block, lighting TNT, hurting creatures and breaking blocks around it. Killed while the fuse
// burns, it dies without bursting.
#include <string>

#include "creatures/Enemy.h"
#include "core/GameSounds.h"
#include "engine/core/Ref.h"
#include "engine/core/Stream.h"
#include "engine/core/Tween.h"

class Enemy_Burst : public Enemy {
  public:
    BW_COMPONENT(Enemy_Burst)
    BW_CLONEABLE(Enemy_Burst)
    Enemy_Burst() = default;
    // The blast settings and the path of the flashing sprite; the sprite itself is found again at
    // Init (the prototype's would be a part of the prototype), and no fuse burns.
    Enemy_Burst(const Enemy_Burst& other);
    engine::Ref<engine::SpriteRenderer> colorChangeSprite;
    float delayTime = 1;
    float burstRadius = 1;
    uint32_t TNTLayer = 0;
    uint32_t burstLayer = 0;
    // Template of the blast effect shown where it burst.
    std::string burstEffect;
    bool isIgnite = false;
    engine::Subscription delayBurstDisposable;
    float holdRedDuraction = 0.05f;
    float holdRedTime = 0;
    float flashingInterval = 0.5f;
    float flashingTime = 0;
    float totalDelayTime = 0;
    // The hiss of the burning fuse.
    GameSounds::HeldVoice fuseSound;

    void Deserialize(const nlohmann::json& fields) override;
    void Init() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;
    void Attack(float hurt) override;
    using OrganismBase::OnDamage;
    void OnDamage(float value, engine::Vec3 worldPos, float repelPower) override;
    void Dead(float delay) override;
    void Ignite();
    void TNTBurst();
    void OnDestroy() override;
    const std::string& colorChangeSpritePath() const { return colorChangeSpritePath_; }

  private:
    void StopFuse();
    // Path under the creature of the sprite that flashes ("Root/Sprite").
    std::string colorChangeSpritePath_ = "Root/Sprite";
    engine::TweenHandle flashTween_;
};
