/*
 * Checks how blocks, TNT, random blocks, signs, pickups and tree or reward groups behave in a
 * booted headless world. A test usually places blocks through the fixture, where Init configures
 * the block and clears its cell, then breaks or ignites them and looks at the pickups and objects
 * left under the map root. Destroying only marks an object until the next Step, so tests hold a
 * Ref across frames and step between cases. Random draws answer 0, which makes drops predictable.
 * The last tests compare blocks and trees copied from a prototype with those built from the
 * template.
 */
#include <gtest/gtest.h>

#include <optional>

#include "creatures/OrganismBase.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/Prototype.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/util/Log.h"
#include "tests/world/blocks_fixture.h"
#include "tests/world/same_tree.h"
#include "world/BlockObject.h"
#include "world/Block_Random.h"
#include "world/Block_TNT.h"
#include "world/Block_Tips.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vec2;
using engine::Vec3;
using worldtest::ExpectSameTree;
using worldtest::WorldFixture;

class BlocksTest : public WorldFixture {};

TEST_F(BlocksTest, BlocksTakeTheKindLayerSpriteAndColliderOfTheirItem) {
    // Layer and trigger flag are separate properties: item 36 is on the same "Block" layer as item
    // 1, yet its collider is a trigger.
    struct Case {
        int32_t id;
        const char* layer;
        bool trigger;
    } cases[] = {{1, "Block", false},       {5, "RandomBlock", false}, {8, "Harm", false},
                 {22, "Bed", true},         {23, "Climb", true},       {25, "TNT", false},
                 {201, "Workbench", false}, {36, "Block", true}};
    float x = 0;
    for (const Case& c : cases) {
        BaseBlock* block = Place(c.id, {x, 0});
        // Two cells apart, so that placing one block cannot clear the one before it.
        x += 2;
        ASSERT_TRUE(block) << c.id;
        EXPECT_EQ(block->itemID, c.id);
        EXPECT_TRUE(block->active);
        EXPECT_EQ(block->gameObject()->layer(), engine::Layers::NameToLayer(c.layer)) << c.id;
        EXPECT_EQ(block->spriteRenderer->sprite(), "block_" + std::to_string(c.id));
        EXPECT_EQ(block->blockCollider->isTrigger(), c.trigger) << c.id;
    }
}

TEST_F(BlocksTest, BreakingLeavesTheDropsOrTheBlockItselfOrNothing) {
    // The table pairs the drop request with the expected result. Item 4 leaves item 6 because the
    // scripted random source answers 0 and so picks the first option of its drop table.
    struct Case {
        const char* what;
        int32_t id;
        bool dropItem;
        bool removed;
        std::vector<int32_t> pickups;
    } cases[] = {
        {"no drop table: the block becomes a pickup", 1, true, true, {1}},
        {"drop table: its first option", 4, true, true, {6}},
        {"broken without drops", 1, false, true, {}},
        {"cannot be broken", 11, true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BaseBlock* block = Place(c.id, {3, 4});
        // The Ref is taken before the blow because the object may be gone after the Step below,
        // when a plain pointer would dangle.
        Ref<GameObject> obj = block->gameObject();
        // The return value says whether the block gave way, not whether it dropped something:
        // breaking without drops still returns true.
        EXPECT_EQ(block->BlockOnDestroy(c.dropItem), c.removed);
        std::vector<int32_t> ids;
        for (BaseItem* p : Pickups()) {
            ids.push_back(p->GetItemID());
            EXPECT_EQ(p->gameObject()->position(), (Vec3{3, 4, 0}));
        }
        EXPECT_EQ(ids, c.pickups);
        // A second blow finds nothing to break and drops nothing more.
        EXPECT_FALSE(block->BlockOnDestroy(true));
        EXPECT_EQ(Pickups().size(), c.pickups.size());
        // Up to here a broken block is only marked, which is why the second blow could still be
        // dealt through the same pointer. The Step carries out the removal.
        Step();
        EXPECT_EQ(Alive(obj), !c.removed);
        for (BaseItem* p : Pickups())
            GameObject::Destroy(p->gameObject());
        // The unbreakable block survives its case and has to be cleared by hand, or it would still
        // stand in the cell where the next block is placed.
        if (Alive(obj)) GameObject::Destroy(obj.Get());
        Step();
    }
}

TEST_F(BlocksTest, APlacedBlockClearsItsCellButNotItsNeighbours) {
    Ref<GameObject> first = Place(1, {0, 0})->gameObject();
    Ref<GameObject> neighbour = Place(1, {1, 0})->gameObject();
    Ref<GameObject> above = Place(1, {0, 1})->gameObject();
    // Place sets the position before it calls Init, and the clearing happens within that call: the
    // checks below see the old block marked without a Step in between.
    BaseBlock* second = Place(4, {0, 0});
    EXPECT_TRUE(first->IsDestroying());
    EXPECT_FALSE(neighbour->IsDestroying());
    EXPECT_FALSE(above->IsDestroying());
    EXPECT_TRUE(Pickups().empty()) << "the block that gave way dropped something";
    EXPECT_TRUE(second->active);
}

// While a world is built its blocks are found by cell; what gives way must be what the physics
// query finds outside a build: the same cell only, a block that cannot break stays, a trigger block
// gives way, and a block off the whole cells (found by the query again) gives way to the cell it
// stands in. Afterwards every block left is found where it stands.
TEST_F(BlocksTest, DuringAWorldBuildABlockClearsItsCellAsOutsideOne) {
    // Placements run in list order, and left[i] tells whether the i-th of them still stands after
    // the last one.
    struct Placing {
        int32_t item;
        Vec2 at;
    };
    struct Case {
        const char* what;
        std::vector<Placing> placed;
        std::vector<bool> left;
    };
    // In "unbreakable stays", item 11 keeps its cell, item 1 is placed into the same cell, and
    // item 4 then removes item 1 but not item 11: true, false, true. In "off the cells", the block
    // at x 0.3 gives way to the one placed at 0, and the pair at x 5 shows that whole cells still
    // work after it.
    const Case cases[] = {
        {"same cell only", {{1, {0, 0}}, {1, {1, 0}}, {1, {0, 1}}, {4, {0, 0}}}, {false, true, true, true}},
        {"unbreakable stays", {{11, {0, 0}}, {1, {0, 0}}, {4, {0, 0}}}, {true, false, true}},
        {"trigger gives way", {{22, {0, 0}}, {1, {0, 0}}}, {false, true}},
        {"off the cells", {{1, {0.3f, 0}}, {4, {0, 0}}, {1, {5, 0}}, {4, {5, 0}}}, {false, true, false, true}},
    };
    // The map root at the origin and moved by whole cells (the blocks' cells the same in the world).
    for (const Case& c : cases)
        for (bool building : {false, true})
        for (Vec3 root : {Vec3{}, Vec3{3, -2, 0}}) {
            SCOPED_TRACE(std::string(c.what) + (building ? ", in a build" : ", outside a build") +
                         (root == Vec3{} ? "" : ", under a moved root"));
            // The root moves while no blocks of the case exist yet, so they are placed under it
            // where it already stands.
            map->mapRoot->SetLocalPosition(root);
            std::vector<Ref<GameObject>> blocks;
            {
                // The optional lets one block of code serve both modes. It ends with this scope,
                // after buildCells().End(), so that the queries further down run with the bulk
                // placement over.
                std::optional<engine::Physics2D::BulkPlacement> bulk;
                if (building) {
                    bulk.emplace();
                    map->buildCells().Begin();
                }
                for (const Placing& p : c.placed) blocks.push_back(Place(p.item, p.at)->gameObject());
                if (building) map->buildCells().End();
            }
            for (size_t i = 0; i < blocks.size(); ++i) {
                // No Step has run since the placing, so blocks that gave way can still be asked
                // whether they are marked.
                EXPECT_EQ(!blocks[i]->IsDestroying(), c.left[i]) << "block " << i;
                if (!c.left[i]) continue;
                bool found = false;
                // One point can hold two blocks, such as the unbreakable one and item 4 in the
                // same cell, so the search goes through all hits for this very block rather than
                // trusting the first.
                for (auto* hit : engine::Physics2D::OverlapPointAll(blocks[i]->position().xy()))
                    found = found || hit->gameObject() == blocks[i].Get();
                EXPECT_TRUE(found) << "block " << i << " is not found";
            }
            for (auto& b : blocks)
                if (b) GameObject::Destroy(b.Get());
            // Flushes the destroyed blocks before the root is moved and the same cells are filled
            // again.
            Step();
        }
}

TEST_F(BlocksTest, TNTFuseFlashesRedForAMomentAtEachInterval) {
    auto* tnt = Place<Block_TNT>(25, {0, 0});
    tnt->isIgnite = true; // the fuse state without the per-frame tick, so the frames are ours
    std::string seen;
    for (int i = 0; i < 60; ++i) {
        // A tick of 1/64 s adds up without rounding: the 32nd tick reaches exactly 0.5 s and turns
        // the block red. Three ticks later 0.047 s of the hold have passed and it is still red;
        // the fourth makes 0.063 s and ends it. That gives 31 white, 4 red and 25 white ticks, 60
        // in all, stopping before another flash is due.
        tnt->FuseTick(1.0f / 64);
        seen += tnt->spriteRenderer->color() == engine::Color::Red() ? 'R' : '.';
    }
    // White until the 0.5 s interval has passed, red until the 0.05 s hold is over, then white again.
    EXPECT_EQ(seen, std::string(31, '.') + "RRRR" + std::string(25, '.'));
}

TEST_F(BlocksTest, TNTBlastLightsOtherTNTBreaksBlocksRemovesPickupsAndHurtsCreatures) {
    // The floor lies one cell below the TNT. Distances along x decide the rest: 1 and 1.5 from the
    // first TNT are within its blast, 3.7 and 4 are not, and the third TNT is 2.2 from the second.
    Floor(-6, 8, -1);
    auto* first = Place<Block_TNT>(25, {0, 0});
    auto* second = Place<Block_TNT>(25, {1.5f, 0}); // in the first blast
    auto* third = Place<Block_TNT>(25, {3.7f, 0});  // only in the second blast
    Ref<GameObject> plain = Place(1, {-1, 0})->gameObject();
    Ref<GameObject> far = Place(1, {-4, 0})->gameObject();
    Ref<GameObject> pickup = items->SpawnPickup(Config(300), {0, 1});
    OrganismBase* creature = Spawn(ePoolType::Neutral_0, {-1.5f, 0.5f});
    // An idle time far longer than the test, to keep the creature near the TNT until the blast.
    creature->idleDurction = 1000;
    const float hpBefore = creature->currentHP;

    // Once lit, TNT refuses to break, even when drops are asked for; only its fuse ends it.
    first->Ignite();
    EXPECT_FALSE(first->BlockOnDestroy(true)) << "a lit TNT broke";
    // The two waits bracket the burst: at 0.5 s the neighbour still stands, at 1.05 s the blast is
    // over.
    StepSeconds(0.5f);
    EXPECT_TRUE(Alive(plain));
    StepSeconds(0.55f); // the first fuse has burnt down

    EXPECT_TRUE(second->isIgnite) << "the TNT in the blast was not lit";
    EXPECT_TRUE(second->active) << "the TNT in the blast was broken";
    EXPECT_FALSE(third->isIgnite);
    EXPECT_FALSE(Alive(plain));
    EXPECT_TRUE(Alive(far));
    EXPECT_FALSE(Alive(pickup));
    // The burst TNT hides its sprite at once, but its object lives on for a while, so first can
    // still be read below.
    EXPECT_FALSE(first->spriteRenderer->gameObject()->activeSelf());
    EXPECT_NE(map->mapRoot->Find("Fx_TNTBurst"), nullptr) << "no burst effect";
    // Damage stops at zero, so the expected value is clamped in case the blast is stronger than
    // the creature's health.
    EXPECT_FLOAT_EQ(creature->currentHP, std::max(0.0f, hpBefore - first->damagePower));
    // The creature stands left of the blast, so the push has a negative x. The factor 0.9 leaves
    // room for a vertical part or some fading of the push.
    EXPECT_LT(creature->desiredRepelledDirction.x, -first->repelPower * 0.9f)
        << "no knock-back away from the blast";
    // The pickup that lay there before is gone, but dirt dropped by the blast itself must remain.
    // The floor is dirt as well, so the drop may come from it or from the plain block.
    bool dirtDropped = false;
    for (BaseItem* p : Pickups())
        dirtDropped |= p->GetItemID() == 1;
    EXPECT_TRUE(dirtDropped);
    Ref<GameObject> firstObj = first->gameObject();
    // This second covers two things: the removal of the first TNT and the fuse of the second,
    // whose blast reaches the third. The first is followed through a Ref from here on because its
    // pointer goes stale.
    StepSeconds(1.0f);
    EXPECT_FALSE(Alive(firstObj)) << "the burst TNT was not removed a second later";
    EXPECT_TRUE(third->isIgnite) << "the chain stopped";
}

TEST_F(BlocksTest, RandomBlockPaysItsRewardAndCountsOnceEvenWithoutAReward) {
    struct Case {
        const char* what;
        std::vector<std::string> rewards;
        bool rewardShown;
    } cases[] = {{"a reward group", {"Reward_Food"}, true},
                 {"no reward group", {}, false},
                 {"a reward that cannot be loaded", {"Reward_Missing"}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The counter belongs to the map and outlives a case, so it starts from zero in each.
        map->currentRandomBlockCount = 0;
        engine::LogCapture log;
        auto* block = Place<Block_Random>(5, {0, 0});
        // Replaces the rewards after Place has run Init and before the break, which is when they
        // are used.
        block->rewardTemplates = c.rewards;
        EXPECT_TRUE(block->BlockOnDestroy(true));
        EXPECT_EQ(map->currentRandomBlockCount, 1);
        // An empty list and a reward that fails to load end in the same logged error; a reward
        // that appears must not log it.
        EXPECT_EQ(log.Contains(engine::LogLevel::Error, "随机方块没有指定生成物品"), !c.rewardShown);
        std::vector<int32_t> ids;
        for (BaseItem* p : Pickups())
            ids.push_back(p->GetItemID());
        // The comparison includes the order in which the pickups are found under the map root, not
        // just which items there are.
        EXPECT_EQ(ids, c.rewardShown ? std::vector<int32_t>({300, 305, 304}) : std::vector<int32_t>{});
        // Broken once, counted once.
        EXPECT_FALSE(block->BlockOnDestroy(true));
        EXPECT_EQ(map->currentRandomBlockCount, 1);
        Step();
        for (BaseItem* p : Pickups())
            GameObject::Destroy(p->gameObject());
        Step();
    }
}

TEST_F(BlocksTest, EveryRewardAndTreeGroupConfiguresItsChildren) {
    auto* assets = engine::Assets::Current();
    for (const char* key : {"Reward_Chest", "Reward_Food", "Reward_Ladder", "Reward_Woolhog", "Tree_Oak",
                            "Tree_Birch", "Tree_Tall"}) {
        SCOPED_TRACE(key);
        auto t = assets->LoadTemplateNow(key);
        ASSERT_TRUE(t);
        GameObject* group = t->Instantiate(map->mapRoot, Vec3{20, 5, 0});
        // Instantiate only builds the group; Init on its BlockObject is what configures the blocks
        // and pickups inside, which the loops below verify.
        group->GetComponent<BlockObject>()->Init();
        size_t configured = 0;
        for (auto* b : group->GetComponentsInChildren<BaseBlock>(true)) {
            EXPECT_TRUE(b->active);
            EXPECT_EQ(b->spriteRenderer->sprite(), "block_" + std::to_string(b->itemID));
            ++configured;
        }
        for (auto* p : group->GetComponentsInChildren<BaseItem>(true)) {
            EXPECT_EQ(p->gameObject()->name(), "BaseItem");
            EXPECT_EQ(p->GetItemID(), p->itemID);
            // Checked before any Step, while gravity has not yet slowed the upward start.
            EXPECT_TRUE(p->rg2D->velocity().y > 0) << "the pickup did not pop up";
            ++configured;
        }
        // Guards the two loops above, which would pass without checking anything if the group were
        // empty.
        EXPECT_GT(configured, 0u);
        EXPECT_TRUE(group->GetComponentsInChildren<OrganismBase>(true).empty())
            << "a creature stayed in the group";
        // Destroying the group must not take a creature with it: creatures have left the group by
        // now, and the check after the loop still finds the woolhog.
        GameObject::Destroy(group);
        Step();
    }
    // The woolhog went to the neutral root under its template's name.
    ASSERT_EQ(map->neutralRoot->childCount(), 1u);
    EXPECT_EQ(map->neutralRoot->GetChild(0)->name(), "Neutral_Woolhog");
}

TEST_F(BlocksTest, TreeTrunkStandsOnItsPointAndTheCrownAboveIt) {
    auto t = engine::Assets::Current()->LoadTemplateNow("Tree_Oak");
    GameObject* tree = t->Instantiate(map->mapRoot, Vec3{4, 1, 0});
    tree->GetComponent<BlockObject>()->Init();
    int logs = 0, leaves = 0;
    for (auto* b : tree->GetComponentsInChildren<BaseBlock>(true)) {
        Vec3 p = b->gameObject()->position();
        if (b->itemID == 12) {
            ++logs;
            EXPECT_EQ(p.x, 4);
        } else {
            EXPECT_EQ(b->itemID, 13);
            ++leaves;
            // The trunk's foot is at y 1, so the lowest leaves are at least three cells above it.
            EXPECT_GE(p.y, 4);
        }
    }
    EXPECT_EQ(logs, 4);
    EXPECT_GT(leaves, 8);
    // The query takes a bit mask, hence the shift of the layer's index. A hit at the instantiation
    // point shows that the trunk starts there and not beside or above it.
    EXPECT_NE(engine::Physics2D::OverlapPoint({4, 1}, 1u << engine::Layers::NameToLayer("Block")), nullptr);
}

TEST_F(BlocksTest, APickupPopsUpFallsAndIsRemovedSoonAfterLeavingTheWorld) {
    // Starts far down so that the fall below the world fits into the time limit of the loop.
    BaseItem* pickup = items->SpawnPickup(Config(401), {0, -45})->GetComponent<BaseItem>();
    EXPECT_TRUE(pickup->IsGold());
    EXPECT_EQ(pickup->rg2D->bodyType(), engine::RigidbodyType2D::Dynamic);
    EXPECT_GT(pickup->rg2D->velocity().y, 0);
    Ref<GameObject> obj = pickup->gameObject();
    int framesBelow = 0;
    // At most 300 frames, five seconds at 60 frames a second; a pickup that never goes away then
    // fails the check below instead of hanging the test.
    for (int i = 0; i < 5 * 60 && Alive(obj); ++i) {
        Step();
        // Alive is asked again because the Step just made may have removed the pickup.
        if (Alive(obj) && obj->position().y < BaseItem::kFallOutHeight) ++framesBelow;
    }
    EXPECT_FALSE(Alive(obj));
    // Removal comes some time after crossing the height, not in the same frame; the bound below
    // allows one second of 60 frames and one more.
    EXPECT_GT(framesBelow, 0);
    EXPECT_LE(framesBelow, 61) << "the pickup stayed more than a second below the world";
}

TEST_F(BlocksTest, APickupOnTheGroundStaysPut) {
    Floor(-2, 2);
    BaseItem* pickup = items->SpawnPickup(Config(300), {0, 1})->GetComponent<BaseItem>();
    Ref<GameObject> obj = pickup->gameObject();
    StepSeconds(3);
    ASSERT_TRUE(Alive(obj));
    // The floor block is centred at y 0, so its top is at 0.5, and the pickup rests with its
    // centre 0.22 above that: about 0.72.
    EXPECT_NEAR(obj->position().y, 0.5f + 0.22f, 0.05f);
    EXPECT_FALSE(pickup->IsGold());
}

TEST_F(BlocksTest, HarmBlockHurtsOncePerContact) {
    Floor(-3, 3);
    Place(8, {0, 1});
    OrganismBase* creature = Spawn(ePoolType::Neutral_0, {0, 2.6f});
    creature->idleDurction = 1000;
    // Set after Spawn, whose Init comes first, so that the health starts at a known 10. One hit
    // costs 2: 10, then 8 after the first landing and 6 after the second.
    creature->maxHP = creature->currentHP = 10;
    StepSeconds(2); // lands and stands on the spikes
    EXPECT_FLOAT_EQ(creature->currentHP, 8);
    // Lifted off and dropped again: a new contact, a new hit.
    creature->gameObject()->SetPosition({creature->gameObject()->position().x, 3});
    // Clears the speed left from standing or sliding, so the second drop starts from rest.
    creature->body->SetVelocity({0, 0});
    StepSeconds(2);
    EXPECT_FLOAT_EQ(creature->currentHP, 6);
}

TEST_F(BlocksTest, SignLosesItsTextWhenBroken) {
    // Signs come only with hand-made maps: no item maps to their kind.
    auto* sign = pools->Get(ePoolType::Block_Tips, map->mapRoot, {0, 0})->GetComponent<Block_Tips>();
    // Place is bypassed here, so the configuring it would do has to be done by hand, with the row
    // of item 26.
    sign->Init(Config(26));
    sign->SetContent("mind the pit");
    EXPECT_EQ(sign->content, "mind the pit");
    EXPECT_TRUE(sign->BlockOnDestroy(true));
    // No Step has run yet, so the broken sign can still be read.
    EXPECT_EQ(sign->content, "");
    // Its drop row leaves planks.
    ASSERT_FALSE(Pickups().empty());
    EXPECT_EQ(Pickups()[0]->GetItemID(), 14);
}

} // namespace

namespace {

// The plain block is copied from its prototype; a copy must be the block the template builds, as it
// is made (not woken), once in the world, and once configured as the first block of its cell.
TEST_F(BlocksTest, ACopiedBlockIsTheBlockItsTemplateBuildsFieldByField) {
    auto source = engine::Assets::Current()->LoadTemplateNow("Pool_BaseBlock");
    ASSERT_TRUE(source);
    // The prototype is made from the same template that builds the other tree, so a difference can
    // only come from the copying.
    engine::Prototype prototype(source);
    ASSERT_TRUE(prototype.copies());
    // Both trees are still detached here and owned by these pointers; they enter the world only
    // with Attach below.
    std::shared_ptr<GameObject> copied = prototype.Copy();
    std::shared_ptr<GameObject> built = source->Build();
    ExpectSameTree(*copied, *built, "made");

    GameObject* a = engine::ObjectTemplate::Attach(copied, map->mapRoot, nullptr);
    GameObject* b = engine::ObjectTemplate::Attach(built, map->mapRoot, nullptr);
    ExpectSameTree(*a, *b, "attached");
    // Each the first block of its cell: both clear what stood there, and end configured alike.
    Ref<GameObject> underA = Place(1, {3, 0})->gameObject();
    Ref<GameObject> underB = Place(1, {6, 0})->gameObject();
    a->SetPosition({3, 0, 0});
    b->SetPosition({6, 0, 0});
    a->GetComponent<BaseBlock>()->Init(Config(4));
    b->GetComponent<BaseBlock>()->Init(Config(4));
    EXPECT_TRUE(underA->IsDestroying());
    EXPECT_TRUE(underB->IsDestroying());
    // Position is part of the comparison. Moving the copy after its Init clears nothing, so both
    // blocks can stand in one cell.
    a->SetPosition({6, 0, 0}); // compared in the same cell
    ExpectSameTree(*a, *b, "configured");
    // The copy must point at its own collider; a reference carried over from the prototype would
    // fail here.
    EXPECT_EQ(a->GetComponent<BaseBlock>()->blockCollider, a->GetComponent<engine::Collider2D>());
    EXPECT_TRUE(a->GetComponent<engine::Collider2D>()->isSimulated());

    // The prototype itself was never configured: the next copy is fresh again.
    ExpectSameTree(*prototype.Copy(), *source->Build(), "made again");
}

// A kind with a component that cannot be copied is built from its template every time.
// The generated world copies its trees from prototypes too: every block of a copy is the block its
// template builds.
TEST_F(BlocksTest, ACopiedTreeIsTheTreeItsTemplateBuildsFieldByField) {
    for (const char* key : {"Tree_Oak", "Tree_Birch", "Tree_Tall"}) {
        SCOPED_TRACE(key);
        auto source = engine::Assets::Current()->LoadTemplateNow(key);
        ASSERT_TRUE(source);
        engine::Prototype prototype(source);
        ASSERT_TRUE(prototype.copies());
        // Compared as made, before attaching or configuring; the single-block test covers those
        // later states.
        ExpectSameTree(*prototype.Copy(), *source->Build(), key);
    }
}

TEST_F(BlocksTest, AKindThatCannotBeCopiedIsBuiltFromItsTemplate) {
    auto source = engine::Assets::Current()->LoadTemplateNow("Pool_Block_TNT");
    ASSERT_TRUE(source);
    engine::Prototype prototype(source);
    EXPECT_FALSE(prototype.copies());
    // Copy gives null for such a kind, so callers either ask copies() first or use Instantiate,
    // which falls back to building from the template.
    EXPECT_EQ(prototype.Copy(), nullptr);
    GameObject* tnt = prototype.Instantiate(map->mapRoot);
    ASSERT_TRUE(tnt);
    EXPECT_TRUE(tnt->GetComponent<Block_TNT>());
    ExpectSameTree(*tnt, *source->Instantiate(map->mapRoot), "tnt");
}

} // namespace

namespace {
// Where a component sits in its block: the child it is on (-1: the block itself) and its place there.
std::pair<int, int> PlaceIn(const GameObject& block, const engine::Component* c) {
    // Two trees never share component pointers, so positions are compared instead. A renderer that
    // is the first component of the first child gives {0, 0}; a missing component gives {-2, -2},
    // which no real place can equal.
    if (!c) return {-2, -2};
    const GameObject* on = c->gameObject();
    // The index counts within the direct parent, so the result is unambiguous only for components
    // on the block or its immediate children.
    int child = on == &block ? -1 : on->SiblingIndex();
    const auto& list = on->components();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == c) return {child, static_cast<int>(i)};
    // The component names an object whose list does not hold it; -3 keeps this apart from both a
    // found place and a null one.
    return {child, -3};
}
} // namespace

// A copy takes its sprite renderer and collider from where its prototype has them; whatever was
// changed in its tree before it looked, it finds what a block built from the template finds.
TEST_F(BlocksTest, ACopyFindsItsSpriteAndColliderWhereTheTemplatesBlockFindsThem) {
    auto source = engine::Assets::Current()->LoadTemplateNow("Pool_BaseBlock");
    ASSERT_TRUE(source);
    engine::Prototype prototype(source);
    ASSERT_TRUE(prototype.copies());
    using Change = void (*)(GameObject& block);
    // Each change alters the tree in a way that could make a remembered place wrong: a new name, a
    // shifted child index, or a component that is destroyed or replaced.
    const std::pair<const char*, Change> changes[] = {
        {"none", [](GameObject&) {}},
        {"sprite child renamed", [](GameObject& b) { b.Find("Sprite")->SetName("Art"); }},
        {"another Sprite before it",
         [](GameObject& b) { GameObject::Create("Sprite", &b)->SetSiblingIndex(0); }},
        {"another Sprite after it", [](GameObject& b) { GameObject::Create("Sprite", &b)->AddComponent<engine::SpriteRenderer>(); }},
        {"sprite child destroyed", [](GameObject& b) { GameObject::Destroy(b.Find("Sprite")); }},
        {"renderer destroyed, another added",
         [](GameObject& b) {
             GameObject* s = b.Find("Sprite");
             GameObject::Destroy(s->GetComponent<engine::SpriteRenderer>());
             s->AddComponent<engine::SpriteRenderer>();
         }},
        {"collider destroyed", [](GameObject& b) { GameObject::Destroy(b.GetComponent<engine::Collider2D>()); }},
        {"collider destroyed, another added",
         [](GameObject& b) {
             GameObject::Destroy(b.GetComponent<engine::Collider2D>());
             b.AddComponent<engine::BoxCollider2D>();
         }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        GameObject* copied = engine::ObjectTemplate::Attach(prototype.Copy(), map->mapRoot, nullptr);
        GameObject* built = source->Instantiate(map->mapRoot);
        ASSERT_TRUE(copied && built);
        // Both trees get the same change and no Step follows, so the references are resolved while
        // destroyed parts are still freshly marked.
        change(*copied);
        change(*built);
        auto* a = copied->GetComponent<BaseBlock>();
        auto* b = built->GetComponent<BaseBlock>();
        // Called by hand because the blocks are never configured with Init here; this is the
        // lookup under test.
        a->ResolveReferences();
        b->ResolveReferences();
        EXPECT_EQ(PlaceIn(*copied, a->spriteRenderer), PlaceIn(*built, b->spriteRenderer));
        EXPECT_EQ(PlaceIn(*copied, a->blockCollider), PlaceIn(*built, b->blockCollider));
        // Equal places would also result if both lookups found nothing, so the unchanged case
        // additionally pins down which components must be found.
        if (std::string(name) == "none") {
            EXPECT_EQ(a->spriteRenderer, copied->Find("Sprite")->GetComponent<engine::SpriteRenderer>());
            EXPECT_EQ(a->blockCollider, copied->GetComponent<engine::Collider2D>());
        }
    }
}
