/*
 * Runs the explosive block from fuse to removal, with TNTBlast doing the fuse, blast and effect
 * work. Ignite starts a per-frame tick, the tick calls TNTBurst when the fuse has run out, and
 * TNTBurst hides the picture and schedules the removal. isIgnite stays set through that whole
 * stretch and makes BlockOnDestroy refuse until the removal timer clears it.
 */
#include "world/Block_TNT.h"

#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/util/Log.h"
#include "world/BaseItem.h"
#include "world/LayerMask.h"
#include "world/TNTBlast.h"
#include "world/TemplateField.h"

BW_REGISTER_COMPONENT(Block_TNT);

namespace {
constexpr float kRecycleDelay = 1;
} // namespace

void Block_TNT::Deserialize(const nlohmann::json& fields) {
    BaseBlock::Deserialize(fields);
    const std::string owner = TypeName();
    ReadTemplateField(fields, "startToIgnite", startToIgnite, owner);
    ReadTemplateField(fields, "damagePower", damagePower, owner);
    ReadTemplateField(fields, "repelPower", repelPower, owner);
    TNTBlast::ReadBurstFields(fields, *this, owner);
}

void Block_TNT::Init(const ItemConfig& config) {
    BaseBlock::Init(config);
    if (spriteRenderer) {
        spriteRenderer->SetColor(engine::Color::White());
        spriteRenderer->gameObject()->SetActive(true);
    }
    // Cleared before Ignite, which does nothing while the flag is set.
    isIgnite = false;
    if (startToIgnite) Ignite();
}

void Block_TNT::Ignite() {
    // Lighting a burning block again must not restart its fuse.
    if (isIgnite) return;
    isIgnite = true;
    TNTBlast::FuseStart(*this);
    fuseSound.Hold(GameSounds::TntFuse(gameObject()->position().xy()));
    auto& engine = engine::Engine::Get();
    flashTween_.Kill();
    // The tween lowers flashingInterval over the fuse time, from 0.5 by default, so the flashes
    // come closer together.
    flashTween_ = engine.tweens.Float(flashingInterval, TNTBlast::kShortestFlashInterval, delayTime,
                                      [this](float v) { flashingInterval = v; });
    flashTween_.LinkTo(Life());
    delayBurstDisposable.Dispose();
    delayBurstDisposable =
        engine.scheduler.EveryFrame([this] { FuseTick(engine::Engine::Get().time.deltaTime); });
}

void Block_TNT::FuseTick(float dt) {
    if (!TNTBlast::FuseTick(*this, dt, delayTime, spriteRenderer)) return;
    // The tick is stopped before the burst, so the blast is not set off again next frame.
    delayBurstDisposable.Dispose();
    TNTBurst();
}

void Block_TNT::TNTBurst() {
    engine::Vec3 center = gameObject()->position();
    fuseSound.Stop();
    TNTBlast::Burst(gameObject(), center.xy(), burstRadius, burstLayer, TNTLayer, damagePower, repelPower);
    if (spriteRenderer) spriteRenderer->gameObject()->SetActive(false);
    PlayBurstEffect();
    delayRecycleDisposable.Dispose();
    delayRecycleDisposable = engine::Engine::Get().scheduler.Delay(kRecycleDelay, [this] {
        // The flag must fall first, or BlockOnDestroy would return false and the hidden block
        // would stay in the world.
        isIgnite = false;
        BlockOnDestroy(false);
        delayRecycleDisposable.Dispose();
    });
}

bool Block_TNT::BlockOnDestroy(bool dropItem) {
    // A burning fuse cannot be put out by breaking the block, by hand or by another blast.
    if (isIgnite) return false;
    bool removed = BaseBlockOnDestroy(dropItem);
    fuseSound.Stop();
    delayBurstDisposable.Dispose();
    delayRecycleDisposable.Dispose();
    flashTween_.Kill();
    return removed;
}

void Block_TNT::PlayBurstEffect() {
    // Under the block's parent: the block leaves before the effect has played out.
    TNTBlast::PlayEffect(burstEffect, gameObject()->parent(), gameObject()->position());
}

// The tick, timer and tween callbacks hold a pointer to this block, so they are cancelled before
// it goes, even if it is removed with the fuse burning.
void Block_TNT::OnDestroy() {
    fuseSound.Stop();
    delayBurstDisposable.Dispose();
    delayRecycleDisposable.Dispose();
    flashTween_.Kill();
    BaseBlock::OnDestroy();
}
