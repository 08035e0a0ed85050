// The pooled creature kinds are copied from prototypes: a copy must be the creature its template
// builds, as it is made, once in the world and once initialised, and must live as one: walk, take
// hits, die, drop and leave.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/Assets.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/Prototype.h"
#include "tests/creatures/CreatureFixture.h"
#include "tests/world/same_tree.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vec3;
using worldtest::ExpectSameTree;

class CreatureCopyTest : public creaturetest::CreatureFixture {};

struct Kind {
    const char* templateKey;
    ePoolType pool;
};
const Kind kKinds[] = {{"Pool_Enemey_0", ePoolType::Enemey_0},
                       {"Pool_Enemey_1", ePoolType::Enemey_1},
                       {"Pool_Enemey_2", ePoolType::Enemey_2},
                       {"Pool_Neutral_0", ePoolType::Neutral_0}};

TEST_F(CreatureCopyTest, ACopiedCreatureIsTheCreatureItsTemplateBuildsFieldByField) {
    StartLevel(0, true);
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.templateKey);
        auto source = engine::Assets::Current()->LoadTemplateNow(kind.templateKey);
        ASSERT_TRUE(source);
        engine::Prototype prototype(source);
        ASSERT_TRUE(prototype.copies());
        std::shared_ptr<GameObject> copied = prototype.Copy();
        std::shared_ptr<GameObject> built = source->Build();
        ExpectSameTree(*copied, *built, "made");

        // Side by side on the floor, far from the player; compared where they stand.
        const Vec3 at{8, -0.5f, 0};
        GameObject* a = engine::ObjectTemplate::Attach(copied, map->monsterRoot, &at);
        GameObject* b = engine::ObjectTemplate::Attach(built, map->monsterRoot, &at);
        ExpectSameTree(*a, *b, "attached");
        auto* ca = a->GetComponent<OrganismBase>();
        auto* cb = b->GetComponent<OrganismBase>();
        ASSERT_TRUE(ca && cb);
        ca->Init();
        cb->Init();
        ExpectSameTree(*a, *b, "initialised");
        // What Init found is the copy's own, not the prototype's.
        EXPECT_TRUE(ca->root && ca->root->IsChildOf(a));
        EXPECT_TRUE(ca->hpSprite && ca->hpSprite->gameObject()->IsChildOf(a));
        EXPECT_TRUE(ca->animator && ca->animator->gameObject()->IsChildOf(a));
        if (auto* burst = dynamic_cast<Enemy_Burst*>(ca)) {
            EXPECT_TRUE(burst->colorChangeSprite && burst->colorChangeSprite->gameObject()->IsChildOf(a));
        }
        GameObject::Destroy(a);
        GameObject::Destroy(b);
        Step();

        // The prototype itself was never woken or initialised: the next copy is fresh again.
        ExpectSameTree(*prototype.Copy(), *source->Build(), "made again");
    }
}

TEST_F(CreatureCopyTest, ACopiedCreatureWalksTakesHitsDiesDropsAndLeaves) {
    StartLevel(0, true);
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.templateKey);
        const PoolData* pool = nullptr;
        for (const PoolData& data : pools->poolDatas)
            if (data.type == kind.pool) pool = &data;
        ASSERT_TRUE(pool && pool->prototype);
        ASSERT_TRUE(pool->prototype->copies()) << "the pool builds this kind from its template";
        // Out of the player's sight, wandering to the right.
        OrganismBase* c = Spawn(kind.pool, {5, -0.5f});
        ASSERT_TRUE(c);
        Ref<GameObject> obj = c->gameObject();
        StepSeconds(0.5f); // settles on the floor
        const float x0 = obj->position().x;
        c->idleDurction = 0;
        c->isRandomMoveing = true;
        c->randomMoveTarget = {x0 + 4, obj->position().y, 0};
        StepSeconds(1);
        EXPECT_GT(obj->position().x, x0 + 0.5f) << "it did not walk";
        EXPECT_EQ(c->animator->currentState(), "move");
        EXPECT_FALSE(c->isFollowing);

        c->OnDamage(1, obj->position() - Vec3{1, 0, 0}, 0);
        EXPECT_FLOAT_EQ(c->currentHP, c->maxHP - 1);
        EXPECT_EQ(c->animator->currentState(), "hit");
        ASSERT_TRUE(c->hpSpriteRoot);
        EXPECT_TRUE(c->hpSpriteRoot->activeSelf()) << "its own bar shows the hit";
        EXPECT_LT(c->hpSprite->size().x, c->hpSpriteStartWidth);

        const int32_t firstDrop = c->dropItems.at(0).id;
        c->OnDamage(c->currentHP, obj->position(), 0);
        EXPECT_TRUE(c->isDead);
        EXPECT_EQ(c->animator->currentState(), "die");
        StepSeconds(1.2f);
        EXPECT_FALSE(Alive(obj)) << "it did not go back to its pool";
        // The draws answer 0: the first row of its drops.
        std::vector<BaseItem*> dropped = Pickups();
        ASSERT_FALSE(dropped.empty()) << "nothing dropped";
        EXPECT_EQ(dropped[0]->GetItemID(), firstDrop);
        for (BaseItem* p : dropped) GameObject::Destroy(p->gameObject());
        Step();
    }
}

} // namespace
