/*
 * Checks the logic shared by creatures in two ways. A bare probe without body or animator has its
 * methods called one at a time with chosen draws from the fake random source, while shipped
 * creatures on a real floor are stepped through time for death, knock-back, the hit point bar and
 * jumping. The fixture first waits until the player character is prepared, so that it can't drop
 * into the test's world. Delays are checked from both sides, shortly before and shortly after they
 * end. Cases that share a world clean up after themselves, as later counts would include what is
 * left.
 */
#include <gtest/gtest.h>

#include "creatures/PlayerManager.h"
#include "data/UserData.h"
#include "data/UserDataService.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/world/blocks_fixture.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vec2;
using engine::Vec3;

// A creature that counts its attacks and does nothing on its own.
class ProbeOrganism : public OrganismBase {
  public:
    int attacks = 0;
    // Replaces the real attack, so a decision to strike shows up as a count and needs no player to
    // hit.
    void Attack(float) override { ++attacks; }
};

// Walks right all the time, as a creature heading for a target beyond a wall does.
class TestWalker : public OrganismBase {
  public:
    // The walker is created from a template by its type name, which is why it is registered as a
    // component; the probe is added directly and needs no name.
    BW_COMPONENT(TestWalker)
    void OnUpdate() override {
        // The base update comes first and the direction is written after it, so whatever the base
        // chose for this frame is overridden.
        OrganismBase::OnUpdate();
        inputDirction = {1, 0};
        desiredVelocity = {maxWalkSpped, 0, 0};
    }
    // Turns the velocity chosen in OnUpdate into movement of the body, in the fixed step.
    void OnFixedUpdate() override { RigidbodyMove(true); }
};

class OrganismTest : public worldtest::WorldFixture {
  protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // The player character is prepared once its first figure arrives, a frame or two after
        // start-up; prepared in a running game it would drop into this empty world.
        auto* players = launcher().GetManager<PlayerManager>();
        // At most ten steps are tried, so a figure that does not arrive ends in the failed
        // assertion below and not in an endless loop.
        for (int i = 0; i < 10 && players->isInit; ++i) Step();
        ASSERT_FALSE(players->isInit);
        // SetUp runs before each test, but a static is initialised once per process, so the type
        // is registered a single time. The comma expression exists just to give the static a
        // value.
        static bool registered = (engine::ComponentRegistry::Register<TestWalker>("TestWalker"), true);
        (void)registered;
    }
    // Builds a creature from code alone, so it carries the defaults of the class and not the
    // settings of a template. Without a body it stays where it is put, which makes the distances
    // in the tests exact.
    ProbeOrganism* Probe(Vec2 at = {}) {
        GameObject* obj = GameObject::Create("Enemy_Probe", map->monsterRoot);
        obj->SetPosition(at);
        auto* probe = obj->AddComponent<ProbeOrganism>();
        probe->Init();
        return probe;
    }
    // A shipped creature template driven by TestWalker instead of its own component.
    TestWalker* Walker(const std::string& poolTemplate, Vec2 feet) {
        auto shipped = engine::Assets::Current()->LoadTemplateNow(poolTemplate);
        // A copy of the JSON, so that changing the type leaves the shared template as it was.
        nlohmann::json j = shipped->json();
        // Relies on the creature's own component being first in the list. The rest of that entry
        // and the other components stay, so the walker has the shipped body and jump settings.
        j["components"][0]["type"] = "TestWalker";
        auto t = engine::ObjectTemplate::Parse("Walker_" + poolTemplate, j);
        GameObject* obj = t->Instantiate(map->monsterRoot, Vec3(feet));
        auto* walker = obj->GetComponent<TestWalker>();
        walker->Init();
        return walker;
    }
    // A creature of the shipped kind standing still on a floor.
    OrganismBase* StandingCreature() {
        Floor(-3, 3);
        // Spawned slightly above the floor and given a second to settle, so that a test starts
        // with a creature at rest.
        OrganismBase* c = Spawn(ePoolType::Neutral_0, {0, 0.6f});
        c->idleDurction = 1e6f;
        StepSeconds(1);
        return c;
    }
};

// The last value of AddOnSubHP_OutIsDead tells whether the creature has none left. The sum is held
// between 0 and the full 3: 3 + 5 stays 3, and 1 - 5 gives 0, not -4.
TEST_F(OrganismTest, HitPointsStayBetweenNoneAndFullAndDeathComesAtNone) {
    struct Case {
        float start, add, expected;
        bool dead;
    } cases[] = {
        {3, 5, 3, false}, {3, -1, 2, false}, {1, -1, 0, true}, {1, -5, 0, true}, {0.5f, 0.25f, 0.75f, false}};
    ProbeOrganism* probe = Probe();
    for (const Case& c : cases) {
        probe->currentHP = c.start;
        EXPECT_EQ(probe->AddOnSubHP_OutIsDead(c.add), c.dead) << c.start << " + " << c.add;
        EXPECT_FLOAT_EQ(probe->CurrentHP(), c.expected) << c.start << " + " << c.add;
    }
}

// The probe stands at the origin, so dx is both the target's position and its distance. The limits
// are strict: at 4.9 it notices and at 5 it does not, at 9.9 it goes on and at 10 it gives up.
TEST_F(OrganismTest, MonstersChaseInsideTheirRadiiAndAttackWithinReach) {
    struct Case {
        bool following;
        float dx;
        bool followsAfter;
        float velocityX;
        bool attacks;
    } cases[] = {
        {false, 4.9f, true, 0, false},  // noticed: the chase starts next frame
        {false, 5.0f, false, 0, false}, // not yet
        {true, 9.9f, true, 4, false},   // keeps chasing at run speed
        {true, 10.0f, false, 2, false}, // gives up, slows to a walk
        {true, -3, true, -4, false},    // chases to the left
        {true, 0.5f, true, 0, true},    // stands and fights
    };
    for (const Case& c : cases) {
        // A new probe for each case, as both the attack count and the chase would carry over.
        ProbeOrganism* probe = Probe();
        probe->idleDurction = 1e6f; // a wandering monster stands still here
        probe->isFollowing = c.following;
        Vec2 input{};
        probe->EnemyActionUpdate(Vec3{c.dx, 0, 0}, input);
        EXPECT_EQ(probe->isFollowing, c.followsAfter) << c.following << " at " << c.dx;
        EXPECT_FLOAT_EQ(probe->desiredVelocity.x, c.velocityX) << c.following << " at " << c.dx;
        EXPECT_EQ(probe->attacks, c.attacks ? 1 : 0) << c.following << " at " << c.dx;
        GameObject::Destroy(probe->gameObject());
    }
}

// An entry holds an item id, its weight and a count. The draw runs from 0 to the total weight, and
// the highest value means nothing. With weights 1 and 2 the draw 0 picks the first entry, 1 and 2
// the second, and 3 gives nothing; the second entry has count 2, so a draw of 1 leaves two
// pickups.
TEST_F(OrganismTest, TheDropIsDrawnByWeightWithOneDrawInTotalPlusOneForNothing) {
    struct Case {
        std::vector<OrganismDropData> table;
        int draw;
        size_t pickups;
    } cases[] = {
        {{{302, 3, 1}}, 0, 1},
        {{{302, 3, 1}}, 2, 1},
        {{{302, 3, 1}}, 3, 0},              // 3 in 4 drop
        {{{302, 1, 1}, {401, 2, 2}}, 1, 2}, // the second entry
        {{{-1, 5, 1}}, 0, 0},               // a drop of nothing
        {{}, 0, 0},
    };
    for (const Case& c : cases) {
        ProbeOrganism* probe = Probe({0, 3});
        probe->dropItems = c.table;
        // Probe() has already run Init on an empty table; it runs again so that the total weight
        // matches the table just set.
        probe->Init();
        // Queued after Init, directly before the call that is meant to use it.
        random->QueueInt(c.draw);
        probe->Drop();
        EXPECT_EQ(Pickups().size(), c.pickups) << "draw " << c.draw;
        for (BaseItem* p : Pickups())
            GameObject::Destroy(p->gameObject());
        GameObject::Destroy(probe->gameObject());
        Step();
    }
}

TEST_F(OrganismTest, ADeadCreatureDropsAndLeavesAfterItsDelay) {
    OrganismBase* creature = StandingCreature();
    // One entry of weight 1 and count 2, so the default draw leaves two pickups. The total below
    // is set by hand, because the creature was spawned before its table changed.
    creature->dropItems = {{302, 1, 2}};
    creature->dropTotalWeights = 1;
    Ref<GameObject> obj = creature->gameObject();
    creature->OnDamage(creature->maxHP, {-1, 0.6f, 0}, 0);
    EXPECT_TRUE(creature->isDead);
    EXPECT_EQ(creature->animator->currentState(), "die");
    // 0.9 s and then 0.2 s more lie on both sides of a delay of one second. The hit in between
    // must not put the drop off.
    StepSeconds(0.9f);
    EXPECT_TRUE(Pickups().empty()) << "dropped before the delay";
    EXPECT_TRUE(Alive(obj));
    // Damage to the dead changes nothing.
    creature->OnDamage(1, {}, 0);
    EXPECT_FLOAT_EQ(creature->currentHP, 0);
    StepSeconds(0.2f);
    EXPECT_EQ(Pickups().size(), 2u);
    EXPECT_FALSE(Alive(obj));
}

// Damage 0 isolates the push. From a source at (1, -1) the direction to the creature is (-1, 1) /
// √2, so a power of 10 gives -7.07 sideways; the upward share is dropped and the vertical speed
// stays as it was.
TEST_F(OrganismTest, KnockBackPushesSidewaysOnlyAndAwayFromTheSource) {
    OrganismBase* creature = StandingCreature();
    Vec2 before = creature->body->velocity();
    Vec3 at = creature->gameObject()->position();
    creature->OnDamage(0, at + Vec3{1, -1, 0}, 10); // from the lower right
    // Called directly, so the new velocity is read before a physics step can change it.
    creature->RigidbodyMove(false);
    Vec2 after = creature->body->velocity();
    EXPECT_NEAR(after.x, -10 / std::sqrt(2.0f), 1e-3f);
    EXPECT_FLOAT_EQ(after.y, before.y);
    // The push is a request that one move uses up; left set, it would be applied again in the next
    // fixed step.
    EXPECT_FALSE(creature->desiredRepelled) << "the knock-back was applied twice";
}

TEST_F(OrganismTest, AWanderThatCannotArriveIsGivenUpAfterTenSeconds) {
    ProbeOrganism* probe = Probe(); // no body: it never moves
    // The draw is an offset from where the probe stands: 0 + 3 gives a target at x 3.
    random->QueueInt(3);
    Vec2 input{};
    probe->RandomMove(input);
    ASSERT_TRUE(probe->isRandomMoveing);
    EXPECT_FLOAT_EQ(probe->randomMoveTarget.x, 3);
    float waited = 0;
    // The limit of 20 s ends the loop if the wander is not given up, and the checks below then
    // fail.
    while (probe->isRandomMoveing && waited < 20) {
        Step();
        // Adds up the engine's own frame times, so the result can be a frame beyond ten seconds;
        // the margin of 0.1 allows for that.
        waited += engine::Engine::Get().time.deltaTime;
        probe->RandomMove(input);
        if (probe->isRandomMoveing) {
            EXPECT_EQ(input.x, 1);
        }
    }
    EXPECT_GT(waited, 10);
    EXPECT_LT(waited, 10.1f);
}

// Three calls walk through the stages: the first picks a target, the second finds it reached and
// draws a rest of 2.5 s, and the third counts that rest down while giving no input. A step before
// the later calls lets time pass.
TEST_F(OrganismTest, AnArrivedWandererRestsBeforeTheNextTarget) {
    ProbeOrganism* probe = Probe({2, 0});
    random->QueueInt(0); // the target is where it stands
    random->QueueFloat(2.5f);
    Vec2 input{};
    probe->RandomMove(input);
    Step();
    probe->RandomMove(input);
    EXPECT_FALSE(probe->isRandomMoveing);
    EXPECT_FLOAT_EQ(probe->idleDurction, 2.5f);
    Step();
    probe->RandomMove(input);
    EXPECT_EQ(input.x, 0);
    EXPECT_LT(probe->idleDurction, 2.5f);
}

TEST_F(OrganismTest, TheHitPointBarShowsTheShareLeftAndHidesTenSecondsAfterTheLastChange) {
    OrganismBase* creature = StandingCreature();
    // With 4 hit points, one point of damage is a quarter of the bar.
    creature->maxHP = creature->currentHP = 4;
    ASSERT_TRUE(creature->hpSprite);
    ASSERT_FALSE(creature->hpSpriteRoot->activeSelf());
    const float w = creature->hpSpriteStartWidth;
    EXPECT_GT(w, 0);
    creature->OnDamage(1, {}, 0);
    EXPECT_TRUE(creature->hpSpriteRoot->activeSelf());
    EXPECT_FLOAT_EQ(creature->hpSprite->size().x, 0.75f * w);
    // The bar shrinks about its centre, so it is also moved left to keep its left end in place.
    // For a width of 1 the centre goes to 0.375 - 0.5 = -0.125, and the left end stays at -0.125 -
    // 0.375 = -0.5.
    EXPECT_FLOAT_EQ(creature->hpSprite->gameObject()->localPosition().x, 0.75f * w * 0.5f - w * 0.5f);
    StepSeconds(9);
    creature->OnDamage(1, {}, 0);
    // 18 s after the first hit but 9 s after the second, so the bar is still visible only if a hit
    // starts the ten seconds again.
    StepSeconds(9);
    EXPECT_TRUE(creature->hpSpriteRoot->activeSelf()) << "hidden less than ten seconds after the last hit";
    StepSeconds(1.2f);
    EXPECT_FALSE(creature->hpSpriteRoot->activeSelf());
}

TEST_F(OrganismTest, WalkersJumpAtWallsTheyCanClear) {
    // Creatures use the shipped jump height (1.5) and clear one block; the player's 2.5 clears two
    // blocks and not three.
    struct Case {
        const char* creature;
        float jumpHeight; // 0: the template's own
        int wall;
        bool over;
    } cases[] = {
        {"Pool_Neutral_0", 0, 1, true},    {"Pool_Enemey_0", 0, 1, true},
        {"Pool_Enemey_1", 0, 1, true},     {"Pool_Neutral_0", 0, 2, false},
        {"Pool_Neutral_0", 2.5f, 2, true}, {"Pool_Neutral_0", 2.5f, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.creature) + " wall " + std::to_string(c.wall));
        // The floor runs to x 30, so a walker that clears the wall at x 5 has ground to walk on
        // for the rest of the time.
        Floor(-3, 30);
        for (int y = 1; y <= c.wall; ++y)
            Place(1, {5, static_cast<float>(y)});
        TestWalker* walker = Walker(c.creature, {0, 0.5f});
        if (c.jumpHeight > 0)
            walker->jumpHeight = c.jumpHeight;
        else
            EXPECT_FLOAT_EQ(walker->jumpHeight, 1.5f);
        // Long enough to reach the wall, try it repeatedly and, if it can be cleared, get beyond x
        // 7.
        StepSeconds(7);
        float x = walker->gameObject()->position().x;
        if (c.over)
            EXPECT_GT(x, 7) << "did not get over";
        else
            EXPECT_LT(x, 5) << "got over";
        // A walker that dropped through the floor could pass under the wall and still satisfy the
        // check on x.
        EXPECT_GT(walker->gameObject()->position().y, 0.4f) << "fell through the floor";
        // Floor, wall and walker all hang under the map root, so destroying it clears the case.
        // The step lets the removal finish before the three roots are made again for the next
        // case.
        GameObject::Destroy(map->mapRoot);
        Step();
        map->mapRoot = GameObject::Create("MapRoot");
        map->monsterRoot = GameObject::Create("MonsterRoot", map->mapRoot);
        map->neutralRoot = GameObject::Create("NeutralRoot", map->mapRoot);
    }
}

// CheckLevelComplete notes the current level and takes one off the count half a second later,
// provided the level is still the same. The cases cover what prevents this, and a monster removed
// in between, whose death must still count.
TEST_F(OrganismTest, AMonsterDeathLowersTheLevelMonsterCountHalfASecondLater) {
    struct Case {
        const char* what;
        bool sandbox;
        bool processing;
        bool levelChanges;
        bool removedFirst;
        ePoolType kind;
        int change;
    } cases[] = {
        {"a monster in a level", false, true, false, false, ePoolType::Enemey_0, -1},
        {"a monster removed before the check", false, true, false, true, ePoolType::Enemey_1, -1},
        {"in the sandbox", true, true, false, false, ePoolType::Enemey_0, 0},
        {"the game is not running", false, false, false, false, ePoolType::Enemey_0, 0},
        {"the level changed meanwhile", false, true, true, false, ePoolType::Enemey_0, 0},
        {"not a monster", false, true, false, false, ePoolType::Neutral_0, 0},
    };
    UserData& record = *launcher().GetService<UserDataService>()->userData;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        record.level = 3;
        game->isSandBox = c.sandbox;
        game->gameState = c.processing ? eGameState::Processing : eGameState::NotStarted;
        map->currentMonsterCount = 5;
        OrganismBase* creature = Spawn(c.kind, {0, 0});
        creature->CheckLevelComplete();
        // -1 means that no check is pending, as in the sandbox or while the game is not running.
        EXPECT_EQ(creature->checkLevel, c.sandbox || !c.processing ? -1 : 3);
        if (c.levelChanges) record.level = 4;
        if (c.removedFirst) creature->OnRecycle();
        // 0.4 s and then 0.6 s in all, on both sides of the delay.
        StepSeconds(0.4f);
        EXPECT_EQ(map->currentMonsterCount, 5) << "counted before the delay";
        StepSeconds(0.2f);
        EXPECT_EQ(map->currentMonsterCount, 5 + c.change);
        if (!c.removedFirst) GameObject::Destroy(creature->gameObject());
        Step();
    }
    // The last case leaves the game in Processing.
    game->gameState = eGameState::NotStarted;
}

} // namespace
