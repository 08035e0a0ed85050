#pragma once
// The explosive block: a fuse that flashes red ever faster, then a blast that lights other TNT,
// breaks blocks, removes pickups and hurts creatures; the block itself goes a second later.
#include <string>

#include "core/GameSounds.h"
#include "engine/core/Stream.h"
#include "engine/core/Tween.h"
#include "world/BaseBlock.h"

class Block_TNT : public BaseBlock {
  public:
    BW_COMPONENT(Block_TNT)
    bool startToIgnite = false;
    float damagePower = 8;
    float repelPower = 25;
    float delayTime = 1;
    float burstRadius = 2;
    uint32_t TNTLayer = 0;
    uint32_t burstLayer = 0;
    // Template of the short-lived effect object shown at the blast.
    std::string burstEffect;
    bool isIgnite = false;
    engine::Subscription delayBurstDisposable;
    engine::Subscription delayRecycleDisposable;
    float holdRedDuraction = 0.05f;
    float holdRedTime = 0;
    float flashingInterval = 0.5f;
    float flashingTime = 0;
    float totalDelayTime = 0;
    // The hiss of the burning fuse.
    GameSounds::HeldVoice fuseSound;

    void Deserialize(const nlohmann::json& fields) override;
    void Init(const ItemConfig& config) override;
    bool BlockOnDestroy(bool dropItem) override;
    void Ignite();
    void TNTBurst();
    void OnDestroy() override;

    // One frame of the fuse (the per-frame tick calls it with the frame time).
    void FuseTick(float dt);

  private:
    void PlayBurstEffect();
    engine::TweenHandle flashTween_;
};
