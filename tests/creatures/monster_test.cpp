// Monsters and neutral creatures against the real player character: chasing, striking with a
// cooldown, the exploding monster's fuse and blast, and who leaves a level that falls away.
#include <gtest/gtest.h>

#include "creatures/Enemy.h"
#include "creatures/Enemy_Burst.h"
#include "creatures/NeutralOrganism.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/creatures/CreatureFixture.h"
#include "world/Block_TNT.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vec2;
using engine::Vec3;

class MonsterTest : public creaturetest::CreatureFixture {};

// Each case puts a new monster at a chosen distance, sets whether it is chasing and runs a single
// update by hand, so one decision is seen before physics can move it. Both radii are strict:
// exactly at vigilanceRadius it does not notice, and exactly at maxFollowRadius it gives up.
TEST_F(MonsterTest, AMonsterNoticesChasesAndGivesUpByItsTwoRadii) {
    // Distances from the player, measured from the template's own radii (0 means from the player).
    enum Radius { None, Vigilance, Follow };
    struct Case {
        bool chasing;
        // The radius that dx is added to; -0.1 from Vigilance is just inside it.
        Radius from;
        float dx;
        bool chasingAfter;
        // The expected AnimState. A monster that has just noticed the player still answers 0, as
        // it starts to run one update later.
        int state;
    } cases[] = {
        {false, Vigilance, -0.1f, true, 0}, {false, Vigilance, 0, false, 0}, {true, Follow, -0.1f, true, 1},
        {true, Follow, 0, false, 1},        {true, None, -6, true, 1},    {true, None, 0.5f, true, 0},  // at reach: stands and fights
    };
    StartLevel();
    for (const Case& c : cases) {
        auto* monster = StillCreature<Enemy>(ePoolType::Enemey_0, 0);
        const float base = c.from == Vigilance ? monster->vigilanceRadius : c.from == Follow ? monster->maxFollowRadius : 0;
        const float dx = base + c.dx;
        SCOPED_TRACE(testing::Message() << (c.chasing ? "chasing" : "wandering") << " at " << dx);
        monster->isFollowing = c.chasing;
        monster->gameObject()->SetPosition(player->gameObject()->position() + Vec3{dx, 0, 0});
        monster->OnUpdate();
        EXPECT_EQ(monster->isFollowing, c.chasingAfter);
        EXPECT_EQ(monster->AnimState(), c.state);
        // Speed is compared for the moving cases: at a positive dx the monster is to the right and
        // must head left, running while it chases and walking once it has given up. The case at
        // reach is left out because it stands still.
        if (c.chasing && c.dx != 0.5f) {
            EXPECT_FLOAT_EQ(monster->desiredVelocity.x,
                            (dx > 0 ? -1 : 1) * (c.chasingAfter ? monster->maxRunSpeed : monster->maxWalkSpped));
        }
        GameObject::Destroy(monster->gameObject());
        Step();
    }
}

TEST_F(MonsterTest, AMeleeMonsterStrikesOncePerCooldownAndKnocksThePlayerAway) {
    StartLevel();
    // 0.7 is within reach, so the strike lands in the very first step.
    auto* monster = StillCreature<Enemy>(ePoolType::Enemey_0, 0.7f);
    const float hp = player->currentHP;
    const float y = player->gameObject()->position().y;
    Step();
    EXPECT_FLOAT_EQ(player->currentHP, hp - monster->attackPower);
    EXPECT_EQ(monster->animator->currentState(), "attack_1");
    // The monster stands to the right, so the push points to negative x.
    EXPECT_NEAR(player->desiredRepelledDirction.x, -monster->repelPower, 0.01f) << "straight away from the monster";
    Step(3);
    EXPECT_LT(player->gameObject()->position().x, -0.1f);
    EXPECT_NEAR(player->gameObject()->position().y, y, 0.05f) << "knock-back is sideways only";

    // Both back in place, without further knock-back: the next strike waits for the cooldown.
    monster->repelPower = 0;
    player->ReSetPoition({0, -0.5f, 0});
    // Speed left over from the knock-back would carry the player out of reach and spoil the
    // cooldown check.
    player->body->SetVelocity({0, 0});
    monster->gameObject()->SetPosition({0.7f, -0.5f, 0});
    // About 0.8 s after the first strike the cooldown still runs, and after 0.4 s more it is over.
    // The expected total of two strikes also shows that no third one slipped in.
    StepSeconds(0.8f);
    EXPECT_FLOAT_EQ(player->currentHP, hp - monster->attackPower) << "a second strike inside attackCD";
    StepSeconds(0.4f);
    EXPECT_FLOAT_EQ(player->currentHP, hp - 2 * monster->attackPower);
}

TEST_F(MonsterTest, AMonsterStruckWhileWalkingPlaysHitThenWalksOnAndDiesOnce) {
    StartLevel();
    auto* monster = StillCreature<Enemy>(ePoolType::Enemey_1, 4);
    // Takes away any remaining idle wait. With isFollowing set as well the monster sets off at
    // once, and from 4 units away it is still walking half a second later.
    monster->idleDurction = 0;
    monster->isFollowing = true;
    StepSeconds(0.5f);
    ASSERT_EQ(monster->animator->currentState(), "move");
    monster->OnDamage(1, player->gameObject()->position(), 0);
    EXPECT_EQ(monster->animator->currentState(), "hit");
    StepSeconds(0.5f);
    EXPECT_EQ(monster->animator->currentState(), "move") << "the hit played out and the chase goes on";
    // Holds the object through a Ref, because the raw monster pointer must not be used once the
    // object is gone.
    Ref<GameObject> obj = monster->gameObject();
    // Damage equal to the remaining hit points kills exactly, with no knock-back.
    monster->OnDamage(monster->currentHP, {}, 0);
    EXPECT_EQ(monster->animator->currentState(), "die");
    StepSeconds(0.6f);
    // This hit comes 0.6 s into a death that takes about a second. At 1.1 s the object must be
    // gone; had the death started again it would last until about 1.6 s.
    monster->OnDamage(5, {}, 0);  // does not start the death again
    StepSeconds(0.5f);
    EXPECT_FALSE(Alive(obj)) << "gone a second after the killing hit";
}

TEST_F(MonsterTest, AnExplodingMonsterLightsItsFuseAtThePlayerAndTheBlastHurtsAndLightsTNT) {
    StartLevel();
    // The TNT stands one unit beyond the monster, so the same blast reaches it, the player at 0
    // and the floor.
    auto* tnt = Place<Block_TNT>(25, {2, 0});
    auto* boomcap = StillCreature<Enemy_Burst>(ePoolType::Enemey_2, 1.0f);
    Ref<GameObject> obj = boomcap->gameObject();
    const float hp = player->currentHP;
    Step(2);
    ASSERT_TRUE(boomcap->isIgnite) << "within attackRadius of the player";
    EXPECT_EQ(boomcap->animator->currentState(), "attack_1");
    EXPECT_FLOAT_EQ(player->currentHP, hp) << "the touch does no harm";
    bool flashedRed = false;
    // Runs until the burst hides the root, with 80 steps as a limit so that a fuse that never ends
    // fails the checks below instead of hanging.
    for (int i = 0; i < 80 && boomcap->root->activeSelf(); ++i) {
        Step();
        // The colour is looked at after each step and the result kept, since the flash may show in
        // just some of them.
        flashedRed |= boomcap->colorChangeSprite->color() == engine::Color::Red();
    }
    EXPECT_TRUE(flashedRed);
    EXPECT_FALSE(boomcap->root->activeSelf()) << "burst within its fuse of " << boomcap->delayTime << " s";
    EXPECT_FLOAT_EQ(player->currentHP, hp - boomcap->attackPower);
    EXPECT_TRUE(tnt->isIgnite) << "the TNT in range is lit, not broken";
    EXPECT_TRUE(tnt->active);
    EXPECT_FALSE(BlockAt({1, -1})) << "the block under it broke";
    // The burst hides the root first; the object itself leaves somewhat later.
    StepSeconds(1.2f);
    EXPECT_FALSE(Alive(obj));
}

TEST_F(MonsterTest, AnExplodingMonsterKilledDuringItsFuseDiesWithoutBursting) {
    StartLevel();
    auto* boomcap = StillCreature<Enemy_Burst>(ePoolType::Enemey_2, 1.0f);
    boomcap->dropItems = {{409, 1, 1}};
    // The table is replaced on a creature that has already been spawned, so its total weight is
    // set along with it. With a total of 1, a draw of 0 picks the item.
    boomcap->dropTotalWeights = 1;
    Ref<GameObject> obj = boomcap->gameObject();
    const float hp = player->currentHP;
    Step(2);
    ASSERT_TRUE(boomcap->isIgnite);
    boomcap->OnDamage(boomcap->currentHP, player->gameObject()->position(), 0);
    EXPECT_EQ(boomcap->animator->currentState(), "die");
    // The kill may come in the middle of a red flash, so the colour has to be put back.
    EXPECT_EQ(boomcap->colorChangeSprite->color(), engine::Color::White());
    StepSeconds(2);
    EXPECT_FLOAT_EQ(player->currentHP, hp) << "no blast";
    EXPECT_TRUE(BlockAt({1, -1}));
    EXPECT_FALSE(Alive(obj));
    // The item falls a unit from the player and may have been collected by now, so it counts
    // either lying on the ground or in the first slot.
    bool dropped = !Pickups().empty() || user->CurrentModeItemData()[0].id == 409;
    EXPECT_TRUE(dropped) << "it dies normally and drops";
}

TEST_F(MonsterTest, ANeutralCreatureNeverFightsBackAndIgnoresHitsOnceDead) {
    StartLevel();
    auto* hog = StillCreature<NeutralOrganism>(ePoolType::Neutral_0, 0.5f);
    const float hp = player->currentHP;
    hog->OnDamage(1, player->gameObject()->position(), 0);
    EXPECT_EQ(hog->animator->currentState(), "hit");
    StepSeconds(1.5f);
    EXPECT_FLOAT_EQ(player->currentHP, hp);
    hog->OnDamage(hog->currentHP, {}, 0);
    ASSERT_TRUE(hog->isDead);
    // A hit from the left with strong knock-back: on a dead creature it must neither set the push
    // nor take the hit points below 0.
    hog->OnDamage(3, {-5, 0, 0}, 20);
    EXPECT_FALSE(hog->desiredRepelled);
    EXPECT_FLOAT_EQ(hog->currentHP, 0);
}

TEST_F(MonsterTest, CreaturesFallingOutOfALevelAreRemovedButNotInASandbox) {
    struct Case {
        bool sandBox;
        ePoolType kind;
        bool removed;
    } cases[] = {{false, ePoolType::Neutral_0, true}, {false, ePoolType::Enemey_1, true},
                 {true, ePoolType::Neutral_0, false}, {true, ePoolType::Enemey_1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << PoolTypeName(c.kind) << (c.sandBox ? " sandbox" : " level"));
        StartLevel(0, c.sandBox);
        OrganismBase* creature = Spawn(c.kind, {30, -16});
        // A very long idle time keeps it from wandering, so falling is the one way it can leave.
        creature->idleDurction = 1e6f;
        Ref<GameObject> obj = creature->gameObject();
        Step(2);
        EXPECT_EQ(!Alive(obj), c.removed);
        // In the sandbox the creature stays, so it is removed by hand before the next case.
        if (Alive(obj)) GameObject::Destroy(obj.Get());
        game->GameFinished(false);
        Step();
    }
}

} // namespace
