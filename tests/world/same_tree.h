/*
 * Walks two object trees in step and reports differences as gtest failures, so a test calls
 * ExpectSameTree on the two roots and needs nothing else from here. That function compares the
 * object, then its components pairwise, handing rigidbodies, animators and organisms to their own
 * helpers, and then calls itself for the children. Plain values use EXPECT, so one run can list
 * many mismatches; sizes that later indexing relies on use ASSERT, which leaves only the function
 * it stands in. PartPath turns a pointer into text relative to an owner, so links inside two
 * separate trees can be compared.
 */
#pragma once
// Two object trees alike in every field their objects and components carry: what the prototype
// tests hold a copy to against an object built from its template. Links to parts of an object's
// own tree are compared by where they lead within it, not by address.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "creatures/Enemy.h"
#include "creatures/Enemy_Burst.h"
#include "creatures/OrganismBase.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "world/BaseBlock.h"

namespace worldtest {

// Where `part` lies under `owner`: "." for the owner itself, its path below it ("Root/Sprite"),
// "none" for no part and "elsewhere" for an object outside the owner's tree.
inline std::string PartPath(const engine::GameObject& owner, const engine::GameObject* part) {
    if (!part) return "none";
    std::string path;
    // Climbs from the part towards the top, putting each name in front of what is collected. For a
    // Sprite under Root under the owner, the path is "Sprite", then "Root/Sprite", and the next
    // step meets the owner and returns it.
    for (const engine::GameObject* o = part; o; o = o->parent()) {
        // Tested before the name is added, so the owner's own name never enters the path and two
        // owners with different names still give equal paths.
        if (o == &owner) return path.empty() ? "." : path;
        path = path.empty() ? o->name() : o->name() + "/" + path;
    }
    // The names collected on the way are dropped, so links to two different outside objects
    // compare as equal.
    return "elsewhere";
}
// Adds the component's type name to the path of its object, as in "Root/Sprite:SpriteRenderer", or
// ".:Animator" for one on the owner itself. Two components of one type on the same object give the
// same text.
inline std::string PartPath(const engine::GameObject& owner, const engine::Component* part) {
    return part ? PartPath(owner, part->gameObject()) + ":" + part->TypeName() : "none";
}

// Covers both the settings and the motion state, so two bodies set up alike still differ if one
// has been moving or has fallen asleep. Values are compared with ==, with no tolerance.
inline void ExpectSameRigidbody(const engine::Rigidbody2D& x, const engine::Rigidbody2D& y) {
    EXPECT_EQ(x.bodyType(), y.bodyType());
    EXPECT_EQ(x.mass(), y.mass());
    EXPECT_EQ(x.useAutoMass(), y.useAutoMass());
    EXPECT_EQ(x.gravityScale(), y.gravityScale());
    EXPECT_EQ(x.linearDrag(), y.linearDrag());
    EXPECT_EQ(x.angularDrag(), y.angularDrag());
    EXPECT_EQ(x.freezeRotation(), y.freezeRotation());
    EXPECT_EQ(x.simulated(), y.simulated());
    EXPECT_EQ(x.collisionDetection(), y.collisionDetection());
    EXPECT_EQ(x.sleepingAllowed(), y.sleepingAllowed());
    EXPECT_EQ(x.velocity(), y.velocity());
    EXPECT_EQ(x.angularVelocity(), y.angularVelocity());
    EXPECT_EQ(x.IsAwake(), y.IsAwake());
}

// Compares the playback position as well as the state table, so both animators must have been
// advanced equally before the call.
inline void ExpectSameAnimator(const engine::Animator& x, const engine::Animator& y) {
    EXPECT_EQ(x.speed, y.speed);
    EXPECT_EQ(x.defaultState, y.defaultState);
    EXPECT_EQ(x.parameter, y.parameter);
    // The cast reduces each callback to whether one is set; two callbacks that do different things
    // pass.
    EXPECT_EQ(static_cast<bool>(x.onStateEnd), static_cast<bool>(y.onStateEnd));
    EXPECT_EQ(x.currentState(), y.currentState());
    EXPECT_EQ(x.IsPlaying(), y.IsPlaying());
    EXPECT_EQ(x.currentFrame(), y.currentFrame());
    EXPECT_EQ(x.stateTime(), y.stateTime());
    // Each side looks up its own parameter name. The names were checked above with EXPECT, so this
    // still runs when they differ.
    EXPECT_EQ(x.GetInteger(x.parameter), y.GetInteger(y.parameter));
    EXPECT_EQ(x.intStates(), y.intStates());
    // The loop below tests only the end of x's states, so unequal sizes would carry b past the end
    // of y's.
    ASSERT_EQ(x.states().size(), y.states().size());
    for (auto a = x.states().begin(), b = y.states().begin(); a != x.states().end(); ++a, ++b) {
        SCOPED_TRACE(a->first);
        EXPECT_EQ(a->first, b->first);
        EXPECT_EQ(a->second.frames, b->second.frames);
        EXPECT_EQ(a->second.fps, b->second.fps);
        EXPECT_EQ(a->second.loop, b->second.loop);
        EXPECT_EQ(a->second.duration, b->second.duration);
        EXPECT_EQ(a->second.next, b->second.next);
    }
}

// Both organisms must be attached to an object, since gameObject() is dereferenced at once, and
// should be of the same class, since the casts further down rely on it.
inline void ExpectSameOrganism(const OrganismBase& x, const OrganismBase& y) {
    // The two owners serve as the starting points for PartPath below: x's links are described from
    // ox and y's from oy.
    const engine::GameObject& ox = *x.gameObject();
    const engine::GameObject& oy = *y.gameObject();
    EXPECT_EQ(x.poolType, y.poolType);
    EXPECT_EQ(x.createCount, y.createCount);
    EXPECT_EQ(x.maxCount, y.maxCount);
    // Settings.
    EXPECT_EQ(x.organismID, y.organismID);
    EXPECT_EQ(x.maxHP, y.maxHP);
    EXPECT_EQ(x.attackLayer, y.attackLayer);
    EXPECT_EQ(x.blockLayer, y.blockLayer);
    // A different number of drops ends this function, so the remaining organism fields go
    // unreported, while the caller carries on with the next component. The drops are matched by
    // index, so their order counts too.
    ASSERT_EQ(x.dropItems.size(), y.dropItems.size());
    for (size_t i = 0; i < x.dropItems.size(); ++i) {
        EXPECT_EQ(x.dropItems[i].id, y.dropItems[i].id) << "drop " << i;
        EXPECT_EQ(x.dropItems[i].weights, y.dropItems[i].weights) << "drop " << i;
        EXPECT_EQ(x.dropItems[i].count, y.dropItems[i].count) << "drop " << i;
    }
    EXPECT_EQ(x.maxWalkSpped, y.maxWalkSpped);
    EXPECT_EQ(x.randomWalkRange, y.randomWalkRange);
    EXPECT_EQ(x.randomIdleMaxDurction, y.randomIdleMaxDurction);
    EXPECT_EQ(x.maxRunSpeed, y.maxRunSpeed);
    EXPECT_EQ(x.maxAcceleration, y.maxAcceleration);
    EXPECT_EQ(x.jumpHeight, y.jumpHeight);
    EXPECT_EQ(x.attackPower, y.attackPower);
    EXPECT_EQ(x.attackCD, y.attackCD);
    EXPECT_EQ(x.attackRadius, y.attackRadius);
    EXPECT_EQ(x.repelPower, y.repelPower);
    EXPECT_EQ(x.vigilanceRadius, y.vigilanceRadius);
    EXPECT_EQ(x.maxFollowRadius, y.maxFollowRadius);
    // Parts of its own tree and the services, found at Init.
    EXPECT_EQ(PartPath(ox, x.root), PartPath(oy, y.root));
    EXPECT_EQ(PartPath(ox, x.hpSpriteRoot), PartPath(oy, y.hpSpriteRoot));
    EXPECT_EQ(PartPath(ox, x.hpSprite), PartPath(oy, y.hpSprite));
    EXPECT_EQ(PartPath(ox, x.body), PartPath(oy, y.body));
    EXPECT_EQ(PartPath(ox, x.bodyCollider), PartPath(oy, y.bodyCollider));
    EXPECT_EQ(PartPath(ox, x.animator), PartPath(oy, y.animator));
    // From here to userDataService the links are compared directly, not by path: both organisms
    // must hold the same ones, not counterparts.
    EXPECT_EQ(x.poolManager, y.poolManager);
    EXPECT_EQ(x.mapManager, y.mapManager);
    EXPECT_EQ(x.itemService, y.itemService);
    EXPECT_EQ(x.gameService, y.gameService);
    EXPECT_EQ(x.userDataService, y.userDataService);
    // State.
    EXPECT_EQ(x.isDead, y.isDead);
    EXPECT_EQ(x.hpSpriteStartWidth, y.hpSpriteStartWidth);
    EXPECT_EQ(x.attackCDTime, y.attackCDTime);
    EXPECT_EQ(x.inputDirction, y.inputDirction);
    EXPECT_EQ(x.desiredClimb, y.desiredClimb);
    EXPECT_EQ(x.desiredJump, y.desiredJump);
    EXPECT_EQ(x.desiredRepelled, y.desiredRepelled);
    EXPECT_EQ(x.desiredRepelledDirction, y.desiredRepelledDirction);
    EXPECT_EQ(x.velocity, y.velocity);
    EXPECT_EQ(x.desiredVelocity, y.desiredVelocity);
    EXPECT_EQ(x.randomMoveTarget, y.randomMoveTarget);
    EXPECT_EQ(x.onGround, y.onGround);
    // The centre point is taken relative to each object's position, so organisms standing apart
    // can match: a centre of (2, 1) on an object at (2, 0) equals one of (10, 1) on an object at
    // (10, 0), both giving (0, 1).
    EXPECT_EQ(x.roleCenterPoint - ox.position(), y.roleCenterPoint - oy.position());
    EXPECT_EQ(x.roleCenterUpOffset, y.roleCenterUpOffset);
    // Only the number of entries is compared, not what they are.
    EXPECT_EQ(x.comp.Count(), y.comp.Count());
    EXPECT_EQ(static_cast<bool>(x.onCollisionEnterCallBack), static_cast<bool>(y.onCollisionEnterCallBack));
    EXPECT_EQ(static_cast<bool>(x.onCollisionStayCallBack), static_cast<bool>(y.onCollisionStayCallBack));
    EXPECT_EQ(x.currentHP, y.currentHP);
    EXPECT_EQ(x.dropTotalWeights, y.dropTotalWeights);
    EXPECT_EQ(x.checkLevel, y.checkLevel);
    EXPECT_EQ(x.idleDurction, y.idleDurction);
    EXPECT_EQ(x.randomMoveDurction, y.randomMoveDurction);
    EXPECT_EQ(x.isFollowing, y.isFollowing);
    EXPECT_EQ(x.isRandomMoveing, y.isRandomMoveing);
    // Pending timers are compared by whether they are active; the time left on them is not looked
    // at.
    EXPECT_EQ(x.delayCheckLevelCompleteDisposable.IsActive(), y.delayCheckLevelCompleteDisposable.IsActive());
    EXPECT_EQ(x.showHPDisposable.IsActive(), y.showHPDisposable.IsActive());
    EXPECT_EQ(x.AnimState(), y.AnimState());
    // Only x decides whether this block runs; ey is used unchecked, so y has to be an Enemy as
    // well. ExpectSameTree matches the type names before calling here.
    if (auto* ex = dynamic_cast<const Enemy*>(&x)) {
        auto* ey = dynamic_cast<const Enemy*>(&y);
        EXPECT_EQ(ex->playerManager, ey->playerManager);
        EXPECT_EQ(ex->player.Get(), ey->player.Get());
    }
    // A separate test rather than an else, so an object that passes both casts has both sets of
    // fields compared.
    if (auto* bx = dynamic_cast<const Enemy_Burst*>(&x)) {
        auto* by = dynamic_cast<const Enemy_Burst*>(&y);
        EXPECT_EQ(bx->colorChangeSpritePath(), by->colorChangeSpritePath());
        EXPECT_EQ(PartPath(ox, bx->colorChangeSprite.Get()), PartPath(oy, by->colorChangeSprite.Get()));
        EXPECT_EQ(bx->delayTime, by->delayTime);
        EXPECT_EQ(bx->burstRadius, by->burstRadius);
        EXPECT_EQ(bx->TNTLayer, by->TNTLayer);
        EXPECT_EQ(bx->burstLayer, by->burstLayer);
        EXPECT_EQ(bx->burstEffect, by->burstEffect);
        EXPECT_EQ(bx->isIgnite, by->isIgnite);
        EXPECT_EQ(bx->delayBurstDisposable.IsActive(), by->delayBurstDisposable.IsActive());
        EXPECT_EQ(bx->holdRedDuraction, by->holdRedDuraction);
        EXPECT_EQ(bx->holdRedTime, by->holdRedTime);
        EXPECT_EQ(bx->flashingInterval, by->flashingInterval);
        EXPECT_EQ(bx->flashingTime, by->flashingTime);
        EXPECT_EQ(bx->totalDelayTime, by->totalDelayTime);
        EXPECT_EQ(bx->fuseSound.playing(), by->fuseSound.playing());
    }
}

// The path is only a label for failure messages; it plays no part in the comparison. Transforms
// are compared in local terms, the two roots' included, so roots placed differently under their
// parents are reported.
inline void ExpectSameTree(const engine::GameObject& a, const engine::GameObject& b, const std::string& path) {
    SCOPED_TRACE(path);
    EXPECT_EQ(a.name(), b.name());
    EXPECT_EQ(a.layer(), b.layer());
    EXPECT_EQ(a.activeSelf(), b.activeSelf());
    EXPECT_EQ(a.localPosition(), b.localPosition());
    EXPECT_EQ(a.localRotation(), b.localRotation());
    EXPECT_EQ(a.localScale(), b.localScale());
    EXPECT_EQ(a.IsDestroying(), b.IsDestroying());
    // Keeps the indexing below within b's list. On a mismatch this object's components and
    // children are skipped, but its siblings are still compared, because the calling loop
    // continues.
    ASSERT_EQ(a.components().size(), b.components().size());
    // Components are paired by index, so the same set added in another order counts as a
    // difference.
    for (size_t i = 0; i < a.components().size(); ++i) {
        const engine::Component& ca = *a.components()[i];
        const engine::Component& cb = *b.components()[i];
        SCOPED_TRACE(ca.TypeName());
        // Stops before the casts of cb below, which are chosen by ca's type: on a mismatch a
        // pointer cast would give null and a reference cast would throw std::bad_cast.
        ASSERT_EQ(ca.TypeName(), cb.TypeName());
        // typeid on a reference gives the object's actual class, so this also tells apart two
        // classes that report the same type name.
        EXPECT_EQ(typeid(ca), typeid(cb));
        EXPECT_EQ(ca.enabled(), cb.enabled());
        EXPECT_EQ(ca.isActiveAndEnabled(), cb.isActiveAndEnabled());
        EXPECT_EQ(ca.ticks(), cb.ticks());
        if (auto* x = dynamic_cast<const engine::Collider2D*>(&ca)) {
            auto* y = dynamic_cast<const engine::Collider2D*>(&cb);
            EXPECT_EQ(x->isTrigger(), y->isTrigger());
            EXPECT_EQ(x->offset(), y->offset());
            EXPECT_EQ(x->friction(), y->friction());
            EXPECT_EQ(x->bounciness(), y->bounciness());
            EXPECT_EQ(x->density(), y->density());
            EXPECT_EQ(x->isSimulated(), y->isSimulated());
            // The path is taken from the object being compared, not from the root of the whole
            // tree. A body on this object reads as ".:" and its type, while one on a parent reads
            // as "elsewhere" on either side.
            EXPECT_EQ(PartPath(a, x->attachedRigidbody()), PartPath(b, y->attachedRigidbody()));
        }
        if (auto* x = dynamic_cast<const engine::BoxCollider2D*>(&ca)) {
            EXPECT_EQ(x->size(), dynamic_cast<const engine::BoxCollider2D*>(&cb)->size());
        }
        if (auto* x = dynamic_cast<const engine::SpriteRenderer*>(&ca)) {
            auto* y = dynamic_cast<const engine::SpriteRenderer*>(&cb);
            EXPECT_EQ(x->sprite(), y->sprite());
            EXPECT_EQ(x->color(), y->color());
            EXPECT_EQ(x->sortingLayer(), y->sortingLayer());
            EXPECT_EQ(x->sortingOrder, y->sortingOrder);
            EXPECT_EQ(x->size(), y->size());
            EXPECT_EQ(x->flipX, y->flipX);
            EXPECT_EQ(x->flipY, y->flipY);
            EXPECT_EQ(x->drawMode, y->drawMode);
            // The one value here that has to differ, so a tree holding a sprite renderer does not
            // pass when compared with itself.
            EXPECT_NE(x->serial(), y->serial()) << "a copy is a renderer of its own";
        }
        if (auto* x = dynamic_cast<const BaseBlock*>(&ca)) {
            auto* y = dynamic_cast<const BaseBlock*>(&cb);
            EXPECT_EQ(x->poolType, y->poolType);
            EXPECT_EQ(x->createCount, y->createCount);
            EXPECT_EQ(x->maxCount, y->maxCount);
            EXPECT_EQ(x->checkOverlapping, y->checkOverlapping);
            EXPECT_EQ(x->active, y->active);
            EXPECT_EQ(x->itemID, y->itemID);
            // Only the ID of the item's configuration is compared, not its other contents.
            EXPECT_EQ(x->itemConfig.ID, y->itemConfig.ID);
            // The two block links are checked only for being set or unset on both sides; where
            // they lead is not compared.
            EXPECT_EQ(x->blockCollider == nullptr, y->blockCollider == nullptr);
            EXPECT_EQ(x->spriteRenderer == nullptr, y->spriteRenderer == nullptr);
            EXPECT_EQ(x->itemService, y->itemService);
            EXPECT_EQ(x->mapManager, y->mapManager);
        }
        if (auto* x = dynamic_cast<const engine::Rigidbody2D*>(&ca))
            ExpectSameRigidbody(*x, dynamic_cast<const engine::Rigidbody2D&>(cb));
        if (auto* x = dynamic_cast<const engine::Animator*>(&ca))
            ExpectSameAnimator(*x, dynamic_cast<const engine::Animator&>(cb));
        if (auto* x = dynamic_cast<const OrganismBase*>(&ca))
            ExpectSameOrganism(*x, dynamic_cast<const OrganismBase&>(cb));
    }
    ASSERT_EQ(a.childCount(), b.childCount());
    // Children are paired by index, and a's child name extends the label, so a failure deep down
    // is traced as "Enemy/Root/Sprite" when the call began with "Enemy".
    for (size_t i = 0; i < a.childCount(); ++i)
        ExpectSameTree(*a.GetChild(i), *b.GetChild(i), path + "/" + a.GetChild(i)->name());
}

} // namespace worldtest
