#include "world/Block_TNT.h"

#include <set>

#include <nlohmann/json.hpp>

#include "creatures/OrganismBase.h"
#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/util/Log.h"
#include "world/BaseItem.h"
#include "world/LayerMask.h"
#include "world/TemplateField.h"

BW_REGISTER_COMPONENT(Block_TNT);

namespace {
constexpr float kShortestFlashInterval = 0.05f;
constexpr float kStartFlashInterval = 0.5f;
constexpr float kRecycleDelay = 1;
} // namespace

void Block_TNT::Deserialize(const nlohmann::json& fields) {
    BaseBlock::Deserialize(fields);
    const std::string owner = TypeName();
    ReadTemplateField(fields, "startToIgnite", startToIgnite, owner);
    ReadTemplateField(fields, "damagePower", damagePower, owner);
    ReadTemplateField(fields, "repelPower", repelPower, owner);
    ReadTemplateField(fields, "delayTime", delayTime, owner);
    ReadTemplateField(fields, "burstRadius", burstRadius, owner);
    ReadTemplateField(fields, "holdRedDuraction", holdRedDuraction, owner);
    ReadTemplateField(fields, "burstEffect", burstEffect, owner);
    LayerMask::Read(fields, "TNTLayer", TNTLayer, owner);
    LayerMask::Read(fields, "burstLayer", burstLayer, owner);
}

void Block_TNT::Init(const ItemConfig& config) {
    BaseBlock::Init(config);
    if (spriteRenderer) {
        spriteRenderer->SetColor(engine::Color::White());
        spriteRenderer->gameObject()->SetActive(true);
    }
    isIgnite = false;
    if (startToIgnite) Ignite();
}

void Block_TNT::Ignite() {
    if (isIgnite) return;
    isIgnite = true;
    holdRedTime = 0;
    flashingInterval = kStartFlashInterval;
    flashingTime = 0;
    totalDelayTime = 0;
    auto& engine = engine::Engine::Get();
    flashTween_.Kill();
    flashTween_ = engine.tweens.Float(flashingInterval, kShortestFlashInterval, delayTime,
                                      [this](float v) { flashingInterval = v; });
    flashTween_.LinkTo(Life());
    delayBurstDisposable.Dispose();
    delayBurstDisposable =
        engine.scheduler.EveryFrame([this] { FuseTick(engine::Engine::Get().time.deltaTime); });
}

void Block_TNT::FuseTick(float dt) {
    flashingTime += dt;
    if (flashingTime >= flashingInterval) {
        if (spriteRenderer) spriteRenderer->SetColor(engine::Color::Red());
        holdRedTime += dt;
        if (holdRedTime >= holdRedDuraction) {
            holdRedTime = 0;
            flashingTime = 0;
        }
    } else if (spriteRenderer) {
        spriteRenderer->SetColor(engine::Color::White());
    }
    totalDelayTime += dt;
    if (totalDelayTime >= delayTime) {
        delayBurstDisposable.Dispose();
        TNTBurst();
    }
}

void Block_TNT::TNTBurst() {
    engine::Vec3 center = gameObject()->position();
    // One reaction per thing hit, though a creature or a block may carry several colliders.
    std::set<const engine::Component*> handled;
    for (engine::Collider2D* collider :
         engine::Physics2D::OverlapCircleAll(center.xy(), burstRadius, burstLayer)) {
        engine::GameObject* obj = collider->gameObject();
        if (!obj || obj == gameObject() || obj->IsChildOf(gameObject())) continue;
        if (LayerMask::Contains(TNTLayer, obj->layer())) {
            // Another TNT catches fire and bursts after its own fuse; it is not broken.
            if (auto* tnt = obj->GetComponentInParent<Block_TNT>();
                tnt && tnt != this && handled.insert(tnt).second)
                tnt->Ignite();
        } else if (auto* creature = obj->GetComponentInParent<OrganismBase>()) {
            if (handled.insert(creature).second) creature->OnDamage(damagePower, center, repelPower);
        } else if (auto* block = obj->GetComponentInParent<BaseBlock>()) {
            if (handled.insert(block).second) block->BlockOnDestroy(true);
        } else if (auto* pickup = obj->GetComponentInParent<BaseItem>()) {
            if (handled.insert(pickup).second) pickup->ItemOnDestroy();
        }
    }
    if (spriteRenderer) spriteRenderer->gameObject()->SetActive(false);
    PlayBurstEffect();
    delayRecycleDisposable.Dispose();
    delayRecycleDisposable = engine::Engine::Get().scheduler.Delay(kRecycleDelay, [this] {
        isIgnite = false;
        BlockOnDestroy(false);
        delayRecycleDisposable.Dispose();
    });
}

bool Block_TNT::BlockOnDestroy(bool dropItem) {
    // A burning fuse cannot be put out by breaking the block, by hand or by another blast.
    if (isIgnite) return false;
    bool removed = BaseBlockOnDestroy(dropItem);
    delayBurstDisposable.Dispose();
    delayRecycleDisposable.Dispose();
    flashTween_.Kill();
    return removed;
}

void Block_TNT::PlayBurstEffect() {
    if (burstEffect.empty()) return;
    auto* assets = engine::Assets::Current();
    auto effect = assets ? assets->LoadTemplateNow(burstEffect) : nullptr;
    if (!effect) {
        engine::Log::Error("Block_TNT: burst effect template {} cannot be loaded", burstEffect);
        return;
    }
    // Under the block's parent: the block leaves before the effect has played out.
    effect->Instantiate(gameObject()->parent(), gameObject()->position());
}

void Block_TNT::OnDestroy() {
    delayBurstDisposable.Dispose();
    delayRecycleDisposable.Dispose();
    flashTween_.Kill();
    BaseBlock::OnDestroy();
}
