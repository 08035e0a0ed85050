#pragma once
// What the world asks of a creature that lives in it: to start once spawned or loaded, to take a
// blast or a harmful block, to go back to its pool, and what a saved world keeps of it. The
// creatures implement it, so the world never includes them.
#include "core/eDamageCause.h"
#include "core/ePoolType.h"
#include "engine/core/Math.h"

class OrganismBase;

class WorldCreature {
public:
    virtual ~WorldCreature() = default;
    virtual void Init() = 0;
    virtual void OnDamage(float value, engine::Vec3 worldPos, float repelPower) = 0;
    // The same hit with its reason (a blast, a harmful block), which the player keeps.
    virtual void OnDamage(float value, engine::Vec3 worldPos, float repelPower, eDamageCause cause) = 0;
    virtual void OnRecycle() = 0;
    virtual bool IsMonster() const = 0;

    // What a saved world keeps.
    virtual ePoolType PoolKind() const = 0;
    virtual bool IsDeadCreature() const = 0;
    virtual float HitPoints() const = 0;
    virtual float MaxHitPoints() const = 0;
    virtual void SetHitPoints(float hp) = 0;
};

// The world's view of a creature handed out by the game service (defined beside the creatures).
WorldCreature* AsWorldCreature(OrganismBase* creature);
