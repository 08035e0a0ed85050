// The player character: taps that break and place, the bed rule, swings, eating, death, sleeping and
// the trigger reactions of each block kind.
#include <gtest/gtest.h>

#include "creatures/NeutralOrganism.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/util/PlayerPrefs.h"
#include "tests/creatures/CreatureFixture.h"
#include "world/Block_TNT.h"
#include "world/Block_Tips.h"
#include "world/BlockFeedback.h"
#include "world/MapManager.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

class PlayerTest : public creaturetest::CreatureFixture {};

// Reach is measured from the point above the feet and is strict: a tap at 1.9 acts and one at
// exactly 2 does not. The result of the call must agree with what happened to the block.
TEST_F(PlayerTest, ATapActsWithinReachOfThePointAboveThePlayer) {
    StartLevel();
    player->clickRaduis = 2;
    for (float distance : {1.9f, 2.0f}) {
        SCOPED_TRACE(testing::Message() << "distance " << distance);
        // A block to the right at the height of the reach centre (one unit above the feet).
        Vec2 centre = player->ReachCenter();
        // The block goes into the cell the tap rounds to, so the tap hits it in both cases and the
        // distance alone decides.
        Vec2 cell{std::round(centre.x + distance), std::round(centre.y)};
        Place(1, cell);
        EXPECT_EQ(player->TapAtWorldPoint({centre.x + distance, centre.y}), distance < 2);
        EXPECT_EQ(!BlockAt(cell), distance < 2);
        // Removes whatever the tap left, block or pickup, so that the next distance starts with an
        // empty cell.
        if (BaseBlock* left = BlockAt(cell)) left->BlockOnDestroy(false);
        for (BaseItem* p : Pickups()) p->ItemOnDestroy();
        Step();
    }
}

TEST_F(PlayerTest, ATouchOrAClickOnTheWorldTapsButNotOverTheInterface) {
    StartLevel();
    for (bool mouse : {false, true})
        for (bool overInterface : {false, true}) {
            SCOPED_TRACE(testing::Message() << (mouse ? "mouse" : "touch") << (overInterface ? " over the interface" : ""));
            ASSERT_TRUE(Place(1, {1, 1}));
            // The hook is shared by the whole engine, so it is saved and put back; otherwise the
            // cases after this one would count as over the interface too.
            auto saved = engine().input.pointerOverUi;
            if (overInterface) engine().input.pointerOverUi = [](Vec2) { return true; };
            Vec2 screen = engine::Camera::main()->WorldToScreen({1, 1});
            if (mouse) {
                // Press and release are fed in separate steps, so each is seen in a frame of its
                // own.
                engine().input.FeedMouseButton(0, true, screen);
                Step();
                engine().input.FeedMouseButton(0, false, screen);
                Step();
            } else {
                TapWorld({1, 1});
            }
            engine().input.pointerOverUi = saved;
            EXPECT_EQ(!BlockAt({1, 1}), !overInterface);
            if (BaseBlock* left = BlockAt({1, 1})) left->BlockOnDestroy(false);
            for (BaseItem* p : Pickups()) p->ItemOnDestroy();
            Step();
        }
}

TEST_F(PlayerTest, ATapOnABlockBreaksItInOneBlowWithItsDropEvenWithABlockSelected) {
    StartLevel();
    // Planks could be placed, so this shows that a block under the tap takes precedence over the
    // item in hand.
    Select(14, 5);  // planks, placeable
    Place(12, {1, 0});  // a log: no drop row, it becomes its own pickup
    // (1.2, 0.1) rounds to the cell (1, 0) where the log stands.
    TapWorld({1.2f, 0.1f});
    EXPECT_FALSE(BlockAt({1, 0}));
    ASSERT_EQ(Pickups().size(), 1u);
    EXPECT_EQ(Pickups()[0]->GetItemID(), 12);
    EXPECT_EQ(SelectedCount(), 5) << "nothing was placed";
}

TEST_F(PlayerTest, APlacedBlockGoesToTheRoundedCellAndUsesOneItem) {
    struct Case {
        Vec2 tap, cell;
    } cases[] = {{{3.4f, 1.6f}, {3, 2}}, {{2.6f, 0.4f}, {3, 0}}, {{0.7f, 1.3f}, {1, 1}}};
    // The player starts at x 2, close to all three cells, so reach plays no part here.
    StartLevel(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tap " << c.tap.x << ", " << c.tap.y);
        // The slot is filled again for each case, so using one of three must leave two.
        Select(14, 3);
        TapWorld(c.tap);
        BaseBlock* placed = BlockAt(c.cell);
        ASSERT_TRUE(placed);
        EXPECT_EQ(placed->itemID, 14);
        EXPECT_EQ(SelectedCount(), 2);
        placed->BlockOnDestroy(false);
        Step();
    }
}

TEST_F(PlayerTest, NothingIsPlacedWithoutAPlaceableItem) {
    StartLevel();
    for (int32_t item : {-1, 300, 401}) {  // empty slot, food, a material
        Select(item, 2);
        TapWorld({1.2f, 1.0f});
        EXPECT_FALSE(BlockAt({1, 1})) << "item " << item;
    }
}

// A bed covers two cells. It is placed when the one further out is free, and the item is used up
// just in that case. Both sides are tried because the direction depends on where the player
// stands.
TEST_F(PlayerTest, ABedNeedsTheCellBeyondItFreeAndFacesAwayFromThePlayer) {
    struct Case {
        float side;  // the bed cell is at x = 2 * side
        bool blockBeyond;
        bool placed;
    } cases[] = {{1, true, false}, {1, false, true}, {-1, true, false}, {-1, false, true}};
    StartLevel();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "side " << c.side << (c.blockBeyond ? " blocked" : " free"));
        // The tapped cell is at x = side, next to the player at 0, and the second one lies a unit
        // further out.
        Vec2 cell{1 * c.side, 0};
        Vec2 beyond{2 * c.side, 0};
        if (c.blockBeyond) Place(1, beyond);
        Select(Player::kBedItemID, 1);
        // The small offset stays within the cell: for side -1 the tap at (-1.1, 0.2) rounds back
        // to (-1, 0).
        TapWorld(cell + Vec2{0.1f * c.side, 0.2f});
        BaseBlock* bed = BlockAt(cell);
        EXPECT_EQ(bed != nullptr, c.placed);
        EXPECT_EQ(SelectedCount(), c.placed ? 0 : 1);
        if (bed) {
            // The facing is stored as the sign of the x scale: 1 for a bed on the right, -1 on the
            // left.
            EXPECT_FLOAT_EQ(bed->gameObject()->localScale().x, c.side) << "the bed faces away from the player";
            bed->BlockOnDestroy(false);
        }
        if (BaseBlock* b = BlockAt(beyond)) b->BlockOnDestroy(false);
        Step();
    }
}

TEST_F(PlayerTest, ASwingHitsOneCreatureInFrontWithTheHandOrAUsableWeapon) {
    // A weapon that cannot be used is swung like a bare hand.
    ItemConfig blunt;
    // An effect of 50 would be plain to see in the damage, so the expected 5 proves that the value
    // of an unusable weapon is ignored.
    blunt.ID = 990;
    blunt.ItemType = 1;
    blunt.CanUse = 0;
    blunt.EffectValue = 50;
    // Selecting an item goes by its id, so the made-up weapon has to be in the item table first.
    items->itemConfigDIC[990] = blunt;
    struct Case {
        int32_t item;
        float damage;
        const char* animation;
    } cases[] = {{-1, 5, "attack01"}, {100, 7, "attack02"}, {990, 5, "attack01"}, {14, 5, "attack01"}};
    StartLevel();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "item " << c.item);
        Select(c.item);
        auto* near = StillCreature<NeutralOrganism>(ePoolType::Neutral_0, 0.8f);
        auto* farther = StillCreature<NeutralOrganism>(ePoolType::Neutral_0, 1.0f);
        auto* behind = StillCreature<NeutralOrganism>(ePoolType::Neutral_0, -0.9f);
        // 100 hit points are more than any swing here takes, so no creature dies and the loss can
        // be read off.
        near->maxHP = near->currentHP = farther->maxHP = farther->currentHP = behind->maxHP = behind->currentHP = 100;
        Step(3);  // a body taken from the pool stands where it was put after the next physics step
        // The cases follow one another faster than the cooldown, which would swallow the later
        // swings.
        player->attackCDTime = 0;
        GlobalEvent::Ins().ExecutionEvent(eGlobalEvent::PlayerAttack);
        EXPECT_EQ(PlayerAnimation(), c.animation);
        // Which of the two in front is hit is left open. Their losses are added: a swing that hit
        // both with a hand would give 10 and not 5.
        float lost = 200 - near->currentHP - farther->currentHP;
        EXPECT_FLOAT_EQ(lost, c.damage) << "one creature takes the whole swing";
        EXPECT_FLOAT_EQ(behind->currentHP, 100) << "the swing reaches forward only";
        for (auto* creature : {near, farther, behind}) GameObject::Destroy(creature->gameObject());
        Step();
    }
}

// With a cooldown of 1 s the swings come at 0, 0.5 and 1.1 s, and the middle one must do nothing.
// The first and third take 5 each: 100, 95, 90.
TEST_F(PlayerTest, ASecondSwingWithinTheCooldownDoesNothing) {
    StartLevel();
    player->attackCD = 1;
    auto* target = StillCreature<NeutralOrganism>(ePoolType::Neutral_0, 0.8f);
    target->maxHP = target->currentHP = 100;
    Step(3);
    player->PlayerAttack();
    // The first animation has to be over, or "attack01" still showing could not be told from a new
    // swing.
    StepSeconds(0.5f);  // the swing has played out
    ASSERT_EQ(PlayerAnimation(), "idle");
    player->PlayerAttack();
    EXPECT_EQ(PlayerAnimation(), "idle") << "no animation within the cooldown";
    EXPECT_FLOAT_EQ(target->currentHP, 95);
    StepSeconds(0.6f);
    player->PlayerAttack();
    EXPECT_FLOAT_EQ(target->currentHP, 90);
}

// A usable item is used up whether or not it heals, while an unusable one stays. Each case starts
// at 10 hit points, so the apple must give 13 and the others leave 10.
TEST_F(PlayerTest, EatingUsesUpAUsableItemAndOnlyFoodHeals) {
    struct Case {
        int32_t item;
        float hpAfter;
        int32_t countAfter;
    } cases[] = {{300, 13, 1}, {100, 10, 0}, {14, 10, 2}};  // apple heals 3; a sword is used up; planks stay
    StartLevel();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "item " << c.item);
        Select(c.item, c.item == 100 ? 1 : 2);
        player->currentHP = 10;
        // Forgets the last value shown, so that the check below needs a new report from this meal.
        hpShown.reset();
        GlobalEvent::Ins().ExecutionEvent(eGlobalEvent::PlayerEdibleItem);
        EXPECT_FLOAT_EQ(player->currentHP, c.hpAfter);
        EXPECT_EQ(SelectedCount(), c.countAfter);
        if (c.hpAfter != 10) {
            EXPECT_FLOAT_EQ(hpShown.value_or(-1), c.hpAfter / player->maxHP);
        }
    }
}

TEST_F(PlayerTest, FallingBelowTheDeadZoneLosesTheGame) {
    StartLevel();
    // One unit below the line; the next update must notice it.
    player->ReSetPoition({0, map->deadZoneY - 1, 0});
    Step();
    EXPECT_TRUE(game->IsFinished());
    EXPECT_FALSE(game->isWin);
}

TEST_F(PlayerTest, DeathEndsTheGameDeletingTheSavedWorldInSandboxAndHealingTheLevelRecord) {
    for (bool sandBox : {true, false}) {
        SCOPED_TRACE(sandBox ? "sandbox" : "level");
        // Stores an empty world so that there is something to delete; without it the check for the
        // sandbox would pass on its own.
        engine::PlayerPrefs::Store().SetString(MapService::PlayerPrefMapDataKey, MapData().ToText());
        // 4 differs from the full hit points, so it can be seen whether the death wrote to the
        // record.
        user->userData->levelHP = 4;
        game->GameProcessing(sandBox);
        Step(3);
        ListenAsHud();
        player->OnDamage(player->currentHP, {}, 0);
        EXPECT_TRUE(player->isDead);
        EXPECT_TRUE(game->IsFinished());
        EXPECT_FALSE(game->isWin);
        EXPECT_EQ(PlayerAnimation(), "die");
        EXPECT_FLOAT_EQ(hpShown.value_or(-1), 0);
        // A death in the sandbox deletes the saved world and leaves levelHP at 4. A death in a
        // level keeps the world and sets levelHP back to full.
        EXPECT_EQ(mapService->HasMapData(), !sandBox);
        EXPECT_FLOAT_EQ(user->userData->levelHP, sandBox ? 4 : player->maxHP);
        // A further hit with knock-back on the dead player, which must not leave a push behind for
        // the next life.
        player->OnDamage(1, {5, 0, 0}, 30);
        EXPECT_FALSE(player->desiredRepelled) << "a dead player takes no more hits";
        // Also gives the second round of the loop a living player at the start point.
        manager->ReSetPlayerToStartPoint();  // what a return to the menu does
        EXPECT_FALSE(player->isDead) << "back at the start point, whole again";
        EXPECT_EQ(player->gameObject()->position(), (Vec3{0, 0, 0}));
    }
}

// Goes through the ways into and out of sleep in one run, so the order matters: each part relies
// on the state the one before left. The bed is reported by calling UpdateBedState directly, so no
// bed block is needed.
TEST_F(PlayerTest, SleepingIsAToggleThatAnyMovementEndsWithoutStandingUp) {
    StartLevel();
    player->PlayerSleep();
    EXPECT_FALSE(player->sleeping) << "no bed in reach";
    player->UpdateBedState(true, {3.5f, 0, 0});
    EXPECT_EQ(sleepButton, true);
    player->bedDirction = 1;
    player->PlayerSleep();
    EXPECT_TRUE(player->sleeping);
    EXPECT_EQ(PlayerAnimation(), "sleep");
    // Lying down moves the player onto the bed's position.
    EXPECT_FLOAT_EQ(player->gameObject()->position().x, 3.5f);
    EXPECT_LT(player->GetDirction().x, 0) << "lies facing against the bed";
    // The second call stands up again and, unlike waking by movement, plays idle.
    player->PlayerSleep();
    EXPECT_FALSE(player->sleeping);
    EXPECT_EQ(PlayerAnimation(), "idle");

    player->PlayerSleep();
    ASSERT_TRUE(player->sleeping);
    // Even a move of (0, 0) wakes the player: the event itself counts, not its size.
    GlobalEvent::Ins().ExecutionEvent(eGlobalEvent::PlayerMove, Vec2{0, 0});
    EXPECT_FALSE(player->sleeping);
    EXPECT_EQ(PlayerAnimation(), "sleep") << "waking by movement plays no idle";

    // The player is awake again, so this call goes back to sleep and gives the next line someone
    // to wake.
    player->PlayerSleep();
    player->UpdateBedState(false, {3.5f, 0, 0});
    EXPECT_FALSE(player->sleeping) << "leaving the bed wakes the player";
    EXPECT_EQ(sleepButton, false);
}

// Two revives are compared: without a bed the player returns to the spawn point, and after
// sleeping in one to that bed, even though death came in between.
TEST_F(PlayerTest, SleepingInASandboxBedIsWhereARevivePutsThePlayer) {
    StartLevel(0, true);
    // Clears any rebirth point from before, so that the first revive has nothing but the spawn to
    // go to.
    mapService->mapData.playerRebirthPoint = {};
    mapService->sandBoxSpawnPoint = {0, 6, 0};
    manager->PlayerRebirth();
    EXPECT_EQ(player->gameObject()->position(), (Vec3{0, 6, 0})) << "no bed slept in: the spawn";

    player->UpdateBedState(true, {3.5f, -0.5f, 0});
    player->PlayerSleep();
    // The player dies while still asleep, so the point must have been noted when the sleep began.
    player->OnDamage(player->currentHP, {}, 0);
    ASSERT_TRUE(player->isDead);
    game->GameProcessing(true);  // the revive window sets play going again, then revives
    manager->PlayerRebirth();
    EXPECT_FALSE(player->isDead);
    EXPECT_FLOAT_EQ(player->currentHP, player->maxHP);
    EXPECT_EQ(player->gameObject()->position(), (Vec3{3.5f, 0, 0})) << "the last bed, kept through the death";
}

// Walks the player past four kinds of block and checks after each stop that exactly its own report
// is on and the others are off. That covers entering one trigger and leaving the one before.
TEST_F(PlayerTest, BlocksAroundThePlayerReportToTheHud) {
    StartLevel(-4);
    // A bed, a TNT, a sign and a ladder in a row along the floor; the player walks through them.
    Place(Player::kBedItemID, {-2, 0});
    auto* tnt = Place<Block_TNT>(25, {1, 1});
    // Taken from the pool by hand and not through Place, because its component is needed here to
    // set a known text.
    GameObject* signObj = pools->Get(ePoolType::Block_Tips, map->mapRoot, Vec3{4, 0, 0});
    auto* sign = signObj->GetComponent<Block_Tips>();
    sign->Init(Config(26));
    sign->SetContent("Mind the gap");
    Place(23, {7, 0});

    // The stops follow the row from left to right, with one flag true in each: bed, TNT, sign,
    // ladder.
    struct Stop {
        float x;
        bool bed, tnt, sign, climb;
    } stops[] = {{-2, true, false, false, false}, {1, false, true, false, false},
                 {4, false, false, true, false},  {7, false, false, false, true}};
    for (const Stop& s : stops) {
        SCOPED_TRACE(testing::Message() << "at x " << s.x);
        player->ReSetPoition({s.x, -0.5f, 0});
        // A few steps let physics report both the trigger left behind and the one just entered.
        Step(4);
        EXPECT_EQ(player->inBedRange, s.bed);
        // A button nobody has reported yet counts as hidden.
        EXPECT_EQ(sleepButton.value_or(false), s.bed);
        // Compared with this very TNT, so that a reference to another one, or one kept after
        // leaving, would fail.
        EXPECT_EQ(player->block_TNT.Get() == tnt, s.tnt);
        EXPECT_EQ(igniteButton.value_or(false), s.tnt);
        // The first half of signBox tells whether the text is shown and the second holds the text.
        EXPECT_EQ(signBox.has_value() && signBox->first, s.sign);
        if (s.sign) {
            EXPECT_EQ(signBox->second, "Mind the gap");
        }
        EXPECT_EQ(player->desiredClimb, s.climb);
    }
    // Writing on the sign, from an earlier stop at it.
    player->ReSetPoition({4, -0.5f, 0});
    Step(4);
    // The event names no sign, so the text goes to the one in reach; that is why the player was
    // brought back to it.
    GlobalEvent::Ins().ExecutionEvent(eGlobalEvent::PlayerInputContent, std::string("Hello"));
    EXPECT_EQ(sign->content, "Hello");
    // Lighting the TNT in reach.
    player->ReSetPoition({1, -0.5f, 0});
    Step(4);
    GlobalEvent::Ins().ExecutionEvent(eGlobalEvent::PlayerIgniteTNT);
    EXPECT_TRUE(tnt->isIgnite);
    // Moves away before the fuse runs out, then waits for the explosion.
    player->ReSetPoition({-6, -0.5f, 0});
    StepSeconds(2);
    // An empty optional is not equal to false, so here the HUD must really have been told to hide
    // the button.
    EXPECT_EQ(igniteButton, false) << "the TNT that blew up is out of reach";
}

// First a gold coin and a sword are dropped at the player's feet: the coin raises the gold count
// and takes no slot, so the sword lands in slot 0. Then the slots are filled, and neither an item
// that needs a slot of its own nor a stackable one may be taken.
TEST_F(PlayerTest, PickupsAreCollectedWhenTheInventoryTakesThemAndGoldIsCounted) {
    StartLevel();
    int32_t gold = user->userData->gold;
    items->SpawnPickup(Config(401), {0.2f, 0.5f, 0});
    items->SpawnPickup(Config(100), {-0.2f, 0.5f, 0});
    StepSeconds(1.5f);
    EXPECT_EQ(user->userData->gold, gold + 1);
    EXPECT_TRUE(Pickups().empty());
    EXPECT_EQ(user->CurrentModeItemData()[0].id, 100);

    // A full inventory leaves the pickup lying: the very same object, not one remade at the feet.
    for (ItemData& slot : user->CurrentModeItemData()) slot = {101, 1};
    for (int32_t id : {102, 12}) {  // one unit a slot, and stackable but not held
        SCOPED_TRACE(id);
        items->SpawnPickup(Config(id), {0, 0.5f, 0});
        StepSeconds(0.5f);
        ASSERT_EQ(Pickups().size(), 1u);
        // Remembers the object itself. A pickup taken and dropped again would also leave a count
        // of one, but as a different object.
        engine::Ref<engine::GameObject> lying = Pickups()[0]->gameObject();
        StepSeconds(2);
        ASSERT_EQ(Pickups().size(), 1u);
        EXPECT_EQ(Pickups()[0]->gameObject(), lying.Get());
        // An object marked for destruction can still be found for a moment, so this is checked
        // separately.
        EXPECT_FALSE(lying.Get()->IsDestroying());
        // Cleared so that the next item is again the only pickup.
        Pickups()[0]->ItemOnDestroy();
        Step();
    }
}

TEST_F(PlayerTest, TouchingTheFlagWinsTheLevel) {
    StartLevel(-3);
    auto flag = engine::Assets::Current()->LoadTemplateNow("Flag");
    ASSERT_TRUE(flag);
    flag->Instantiate(map->mapRoot, Vec3{0, 0, 0});
    Step(2);
    // The flag being there must not win; the player is still three units away.
    EXPECT_TRUE(game->IsProcessing());
    player->ReSetPoition({0, -0.5f, 0});
    Step(3);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_TRUE(game->isWin);
}

// Feeds key presses into the engine's input and checks movement, animation and input direction, so
// the whole way from the key to the body is covered.
TEST_F(PlayerTest, TheKeyboardWalksClimbsAndJumpsThroughTheSameOperations) {
    StartLevel();
    engine().input.FeedKey(engine::Key::D, true);
    StepSeconds(0.5f);
    EXPECT_GT(player->gameObject()->position().x, 1.0f);
    EXPECT_EQ(PlayerAnimation(), "move");
    // Letting go has to bring the direction back to zero, or the player would walk on.
    engine().input.FeedKey(engine::Key::D, false);
    Step(2);
    EXPECT_EQ(player->inputDirction, (Vec2{0, 0}));
    EXPECT_EQ(PlayerAnimation(), "idle");
    // Measured after the walk, while standing, as the base for the jump and climb checks.
    float ground = player->gameObject()->position().y;
    engine().input.FeedKey(engine::Key::Space, true);
    // Held for a single step: one press must be enough for a full jump.
    Step();
    engine().input.FeedKey(engine::Key::Space, false);
    StepSeconds(0.2f);
    EXPECT_GT(player->gameObject()->position().y, ground + 0.5f) << "space jumps";
    // Up climbs only inside a climbable block.
    StepSeconds(1);
    engine().input.FeedKey(engine::Key::W, true);
    // No climbable block is near, so holding W for 0.3 s must not lift the player; the 0.05 leaves
    // room for settling.
    StepSeconds(0.3f);
    EXPECT_LT(player->gameObject()->position().y, ground + 0.05f);
    engine().input.FeedKey(engine::Key::W, false);
}

} // namespace

namespace {

// The outline under the mouse shows what a click there would do: bright in reach, dimmed out of reach,
// none where a click does nothing, and the click then does exactly what it showed.
TEST(PlayerOutlineColours, BreakIsWhitePlaceIsGreenAndOutOfReachIsDimmed) {
    using A = TapPreview::Action;
    // The colour depends on the action and on reach; the cell, given last, plays no part in these
    // cases.
    EXPECT_EQ(CellOutline::ColorFor({A::Break, true, {}}), CellOutline::kBreak);
    EXPECT_EQ(CellOutline::ColorFor({A::Place, true, {}}), CellOutline::kPlace);
    // Only the alpha is compared, as reach dims the colour through it.
    EXPECT_FLOAT_EQ(CellOutline::ColorFor({A::Place, false, {}}).a, CellOutline::kOutOfReachAlpha);
}

class PlayerOutline : public creaturetest::CreatureFixture {
  protected:
    // Moves the mouse to a point of the world and steps once, because the outline is brought up to
    // date during a frame.
    void Hover(Vec2 world) {
        engine().input.FeedMouseMove(engine::Camera::main()->WorldToScreen(world));
        Step();
    }
    // The screen point is worked out once, so the release comes at the same place as the press
    // even if the camera moves in between.
    void Click(Vec2 world) {
        Vec2 screen = engine::Camera::main()->WorldToScreen(world);
        engine().input.FeedMouseButton(0, true, screen);
        Step();
        engine().input.FeedMouseButton(0, false, screen);
        Step();
    }
    // Returns null both when no outline object exists and when it is hidden, so the tests can
    // treat the two alike as "no outline".
    GameObject* Outline() {
        GameObject* o = player->Outline().Object();
        return o && o->activeInHierarchy() ? o : nullptr;
    }
};

// For each case the mouse first hovers, the outline is compared with the expected action, and a
// click at the same point must then do what was shown. With a reach of 2, cells beside the player
// at x 0 are inside, while (3, 1) and (0, 3) are too far.
TEST_F(PlayerOutline, TheOutlineFollowsReachAndWhatAClickWouldDo) {
    StartLevel();
    player->clickRaduis = 2;
    using A = TapPreview::Action;
    struct Case {
        const char* name;
        Vec2 point;
        bool block;   // a dirt block stands there
        int selected; // item in hand
        A action;
        bool inReach;
    } cases[] = {
        {"block in reach", {1, 0}, true, 100, A::Break, true},
        {"block out of reach", {3, 1}, true, 100, A::Break, false},
        {"empty cell, dirt in hand", {-1, 1}, false, 1, A::Place, true},
        {"empty cell out of reach", {0, 3}, false, 1, A::Place, false},
        {"empty cell, sword in hand", {-1, 1}, false, 100, A::None, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select(c.selected);
        if (c.block) {
            ASSERT_TRUE(Place(1, c.point));
        }
        // The offset keeps the pointer in the cell but off its centre: (1.2, -0.2) rounds to (1,
        // 0). The outline must still sit on the centre.
        Hover(c.point + Vec2{0.2f, -0.2f}); // anywhere in the cell
        GameObject* outline = Outline();
        // Reach makes no difference to whether an outline is shown, since a target too far away is
        // dimmed and not hidden.
        ASSERT_EQ(outline != nullptr, c.action != A::None);
        if (outline) {
            EXPECT_NEAR(outline->position().x, c.point.x, 0.01f);
            EXPECT_NEAR(outline->position().y, c.point.y, 0.01f);
            const engine::Color colour = outline->GetComponent<engine::SpriteRenderer>()->color();
            EXPECT_EQ(colour, CellOutline::ColorFor({c.action, c.inReach, c.point}));
        }
        // The click does what the outline showed.
        Click(c.point + Vec2{0.2f, -0.2f});
        // A click changes the world when there is an action and it is in reach. For a block that
        // means it is gone, and for an empty cell that something now stands there.
        const bool acted = c.action != A::None && c.inReach;
        if (c.block) EXPECT_EQ(!BlockAt(c.point), acted);
        else EXPECT_EQ(BlockAt(c.point) != nullptr, acted);
        if (BaseBlock* left = BlockAt(c.point)) left->BlockOnDestroy(false);
        for (BaseItem* p : Pickups()) p->ItemOnDestroy();
        Step();
    }
    // Over a control of the interface, or once the game ends, no outline.
    Select(1);
    auto saved = engine().input.pointerOverUi;
    engine().input.pointerOverUi = [](Vec2) { return true; };
    Hover({-1, 1});
    EXPECT_EQ(Outline(), nullptr);
    engine().input.pointerOverUi = saved;
    // Same point and same item as before, so the pointer being over the interface was the one
    // reason for the missing outline.
    Hover({-1, 1});
    EXPECT_NE(Outline(), nullptr);
    game->GameNotStarted();
    Step();
    EXPECT_EQ(Outline(), nullptr);
}

} // namespace

namespace {

// Breaking shows a crack over the block's picture, then chips cut to that picture; placing pops. Both
// are gone within a second and leave the world as the tap left it.
TEST_F(PlayerOutline, BreakingCracksThenBurstsAndPlacingPops) {
    // A reach of 2 covers both cells used here, (1, 0) for breaking and (-1, 1) for placing.
    StartLevel();
    player->clickRaduis = 2;
    ASSERT_TRUE(Place(1, {1, 0}));
    // Copied before the click, because the block and its renderer are gone afterwards.
    const std::string picture = BlockAt({1, 0})->spriteRenderer->sprite();
    Select(100);
    Click({1, 0});
    ASSERT_EQ(BlockAt({1, 0}), nullptr);
    // Looks through the direct children of the root by name and leaves out those already marked
    // for destruction, which may still be in the list for a moment.
    auto fxUnder = [](GameObject* root, const char* name) {
        std::vector<GameObject*> out;
        for (const auto& c : root->children())
            if (c->name() == name && !c->IsDestroying()) out.push_back(c.get());
        return out;
    };
    GameObject* root = launcher().GetManager<MapManager>()->mapRoot;
    auto burst = fxUnder(root, "BlockBreakFx");
    ASSERT_EQ(burst.size(), 1u);
    auto* fx = burst[0]->GetComponent<BlockBreakFx>();
    EXPECT_NEAR(burst[0]->position().x, 1, 0.01f);
    EXPECT_EQ(fx->ChipCount(), BlockBreakFx::kChips);
    EXPECT_EQ(burst[0]->Find("Picture")->GetComponent<engine::SpriteRenderer>()->sprite(), picture);
    int chipsCut = 0;
    // Counts the chips that carry the block's picture. Comparing this with kChips, and not just
    // ChipCount, shows that none of them was given another image.
    for (const auto& c : burst[0]->children())
        if (c->name() == "Chip") chipsCut += c->GetComponent<engine::SpriteRenderer>()->sprite() == picture;
    EXPECT_EQ(chipsCut, BlockBreakFx::kChips) << "chips in the block's own colours";
    // First the crack, then the burst.
    EXPECT_TRUE(fx->Cracking() || fx->age < BlockBreakFx::kCrackSeconds + 0.05f);
    StepSeconds(BlockBreakFx::kCrackSeconds + 0.05f);
    EXPECT_FALSE(burst[0]->Find("Crack")->activeSelf());
    // Together with the wait before, this is longer than the effect lives. It removes itself, so
    // fx and burst must not be used from here on.
    StepSeconds(BlockBreakFx::kLifeSeconds);
    EXPECT_TRUE(fxUnder(root, "BlockBreakFx").empty());

    // Clears what the broken block dropped, so no pickup is lying about during the placing.
    for (BaseItem* p : Pickups()) p->ItemOnDestroy();
    Select(1);
    Click({-1, 1});
    ASSERT_NE(BlockAt({-1, 1}), nullptr);
    auto pop = fxUnder(root, "BlockPlaceFx");
    ASSERT_EQ(pop.size(), 1u);
    EXPECT_NEAR(pop[0]->position().x, -1, 0.01f);
    StepSeconds(BlockPlaceFx::kLifeSeconds + 0.1f);
    EXPECT_TRUE(fxUnder(root, "BlockPlaceFx").empty());
    // The effect is an object of its own under the root, so its end must not take the block with
    // it.
    EXPECT_NE(BlockAt({-1, 1}), nullptr) << "the placed block stays";
}

} // namespace
