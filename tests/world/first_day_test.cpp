// The first day of a new sandbox world, played by a bot over twenty seeds: a hero who stands still at
// the spawn is left alone for the first minute and a half, and a hero who walks, mines and eats what
// the animals drop lives to the first midnight. The figures are printed (docs/content.md keeps them).
//
// BW_FIRST_DAY_SEEDS=N runs N seeds instead of twenty (the thresholds scale with it).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <limits>

#include <gtest/gtest.h>

#include "app/GameApp.h"
#include "core/GameService.h"
#include "creatures/Enemy.h"
#include "creatures/NeutralOrganism.h"
#include "creatures/Player.h"
#include "creatures/PlayerManager.h"
#include "data/ItemService.h"
#include "data/UserDataService.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/util/Random.h"
#include "support/GameFixture.h"
#include "world/BaseItem.h"
#include "world/MapManager.h"

namespace {

constexpr int kFoodItemType = 2;
// Frames per simulated second for the bot: the fixed physics steps stay at 50 Hz; fewer frames only
// mean fewer decisions and a faster run.
constexpr int kBotFps = 30;

// Under the sanitizers a seed takes the better part of a minute: two seeds check that the bot's
// days run clean there, and the figures are held by the release run (or by BW_FIRST_DAY_SEEDS).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

int SeedCount() {
    if (const char* n = std::getenv("BW_FIRST_DAY_SEEDS")) {
        int v = std::atoi(n);
        if (v > 0) return v;
    }
    return kSanitized ? 2 : 20;
}

// Whether this run holds the figures: twenty seeds, or as many as asked for.
bool HoldsTheFigures() { return !kSanitized || std::getenv("BW_FIRST_DAY_SEEDS") != nullptr; }

struct Outcome {
    float monsterDamage = 0;
    float firstMonsterHit = -1; // seconds of play, -1 for none
    bool alive = true;
    float diedAt = -1;
    eDamageCause cause = eDamageCause::None;
    float eaten = 0;
    int kills = 0;
    int mined = 0;
};

class FirstDay : public bwtest::GameFixture {
  protected:
    // A new world from the given seed; true when the player stands in it.
    bool NewWorld(uint32_t seed) {
        Shutdown();
        outcome = {};
        lastX_ = std::numeric_limits<float>::max();
        stuck_ = 0;
        chased_ = {};
        chaseTime_ = 0;
        givenUp_.clear();
        BootAndLoad();
        if (HasFatalFailure()) return false;
        random_ = std::make_unique<engine::RandomScope>(std::make_unique<engine::MersenneRandom>(seed));
        AppOptions start;
        start.start = "sandbox";
        ApplyStartFlag(start);
        Tick(3);
        player = launcher().GetManager<PlayerManager>()->GetPlayer();
        maps = launcher().GetManager<MapManager>();
        game = launcher().GetService<GameService>();
        userData = launcher().GetService<UserDataService>();
        items = launcher().GetService<ItemService>();
        if (!player || !maps || !game || !game->isSandBox) return false;
        hurtSub_ = player->SubOnHurt([this](const Player::Hurt& h) {
            // A fresh world holds no TNT: every blast in its first day is an exploding monster's.
            if (h.cause != eDamageCause::Monster && h.cause != eDamageCause::Explosion) return;
            if (outcome.firstMonsterHit < 0) outcome.firstMonsterHit = elapsed_;
            outcome.monsterDamage += h.value;
        });
        return true;
    }
    // Ends the running game and forgets its world, so the next seed boots afresh.
    void Shutdown() {
        hurtSub_.Dispose();
        random_.reset();
        app.reset();
        GlobalEvent::ResetInstance();
        if (!dataDir.empty()) std::filesystem::remove_all(dataDir);
    }
    void TearDown() override {
        Shutdown();
        GameFixture::TearDown();
    }
    void Tick(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine().input.BeginFrame();
            engine().Step(1.0f / kBotFps);
            elapsed_ += 1.0f / kBotFps;
        }
    }
    bool Playing() const { return game->IsProcessing() && !player->isDead; }

    // Runs `seconds` of play, calling `think` once per frame while the hero lives.
    template <class F> void Play(float seconds, F think) {
        elapsed_ = 0;
        const int frames = static_cast<int>(seconds * kBotFps);
        for (int f = 0; f < frames; ++f) {
            if (!Playing()) {
                outcome.alive = false;
                outcome.diedAt = elapsed_;
                outcome.cause = player->DeathCause();
                return;
            }
            think();
            if (std::getenv("BW_FIRST_DAY_TRACE") && f % kBotFps == 0) {
                float dn = -1, dm = -1;
                Nearest<NeutralOrganism>(maps->neutralRoot, 1000.0f, &dn);
                Nearest<Enemy>(maps->monsterRoot, 1000.0f, &dm);
                std::cout << "  t " << elapsed_ << " at " << Feet().x << "," << Feet().y << " hp " << player->currentHP
                          << " nearest animal " << dn << " nearest monster " << dm << " blocks ahead";
                for (float dx : {-1.0f, 1.0f})
                    for (float dy : {-0.5f, 0.5f, 1.5f, 2.5f})
                        std::cout << " " << BlockAt({std::round(Feet().x + dx), std::round(Feet().y + dy)});
                std::cout << "\n";
            }
            Tick(1);
        }
        outcome.alive = Playing();
        if (!outcome.alive) outcome.cause = player->DeathCause();
    }

    engine::Vec3 Feet() const { return player->gameObject()->position(); }

    template <class T> T* Nearest(engine::GameObject* root, float maxDistance, float* distance) {
        T* best = nullptr;
        float bestD = maxDistance;
        if (!root) return nullptr;
        for (const auto& child : root->children()) {
            if (!child->activeInHierarchy() || child->IsDestroying()) continue;
            auto* c = child->GetComponent<T>();
            if (!c || c->isDead) continue;
            float d = engine::Vec3::Distance(child->position(), Feet());
            if (d < bestD) {
                bestD = d;
                best = c;
            }
        }
        if (distance) *distance = bestD;
        return best;
    }
    BaseItem* NearestPickup(float maxDistance) {
        BaseItem* best = nullptr;
        float bestD = maxDistance;
        for (const auto& child : maps->mapRoot->children()) {
            if (!child->activeInHierarchy() || child->IsDestroying()) continue;
            auto* item = child->GetComponent<BaseItem>();
            if (!item) continue;
            float d = engine::Vec3::Distance(child->position(), Feet());
            if (d < bestD) {
                bestD = d;
                best = item;
            }
        }
        return best;
    }

    // True when a block stands in the cell of p (what a tap there would break).
    bool BlockAt(engine::Vec2 p) const {
        for (const engine::RaycastHit2D& hit : engine::Physics2D::RaycastAll(p, {0, 0}, 20, player->blockLayer))
            if (hit.collider && !hit.collider->isTrigger()) return true;
        return false;
    }

    // Breaks the block in that cell; an empty cell is left empty (a tap there would place a block).
    bool Mine(engine::Vec2 cell) { return BlockAt(cell) && player->TapAtWorldPoint(cell); }

    NeutralOrganism* NearestAnimal() {
        NeutralOrganism* best = nullptr;
        float bestD = 40;
        for (const auto& child : maps->neutralRoot->children()) {
            if (!child->activeInHierarchy() || child->IsDestroying()) continue;
            if (std::find(givenUp_.begin(), givenUp_.end(), child.get()) != givenUp_.end()) continue;
            auto* c = child->GetComponent<NeutralOrganism>();
            if (!c || c->isDead) continue;
            float d = engine::Vec3::Distance(child->position(), Feet());
            if (d < bestD) {
                bestD = d;
                best = c;
            }
        }
        return best;
    }

    // Eats the best food of the hotbar when the bar has room for it.
    void EatWhenHungry() {
        auto& slots = userData->CurrentModeItemData();
        const int keep = userData->GetCurrentSelectID();
        for (int i = 0; i < static_cast<int>(slots.size()) && i < 7; ++i) {
            const ItemConfig* c = slots[static_cast<size_t>(i)].HasData() ? items->GetItemConfig(slots[static_cast<size_t>(i)]) : nullptr;
            if (!c || c->ItemType != kFoodItemType || c->CanUse != 1) continue;
            if (player->currentHP + c->EffectValue > player->maxHP) return;
            userData->SetCurrentSelectItemID(i);
            const float before = player->currentHP;
            player->EdibleItem();
            outcome.eaten += player->currentHP - before;
            userData->SetCurrentSelectItemID(keep);
            return;
        }
    }

    // Walks toward x, jumping over a step and digging through what still blocks the way.
    void WalkToward(float x) {
        const engine::Vec3 feet = Feet();
        const float dir = x > feet.x ? 1.0f : -1.0f;
        player->SetInputDirction({dir, 0});
        if (std::fabs(feet.x - lastX_) > 0.02f) {
            lastX_ = feet.x;
            stuck_ = 0;
            return;
        }
        stuck_ += 1.0f / kBotFps;
        if (stuck_ > 0.3f) player->UIDesiredJump();
        if (stuck_ > 0.8f) {
            for (float dy : {0.5f, 1.5f})
                if (Mine({std::round(feet.x + dir), std::round(feet.y + dy)})) ++outcome.mined;
            stuck_ = 0;
        }
    }

    void Forage() {
        EatWhenHungry();
        float dm = 0;
        if (Enemy* m = Nearest<Enemy>(maps->monsterRoot, 1.5f, &dm)) {
            // Strike back at a monster in reach.
            player->SetInputDirction({m->gameObject()->position().x > Feet().x ? 1.0f : -1.0f, 0});
            player->PlayerAttack();
            return;
        }
        if (NeutralOrganism* n = NearestAnimal()) {
            const engine::Vec3 at = n->gameObject()->position();
            const engine::Vec3 feet = Feet();
            if (n != chased_.Get()) {
                chased_ = engine::Ref<NeutralOrganism>(n);
                chaseTime_ = 0;
            }
            chaseTime_ += 1.0f / kBotFps;
            // One that has kept out of reach this long is left for later.
            if (chaseTime_ > 15) {
                givenUp_.push_back(n->gameObject());
                chased_ = {};
                return;
            }
            if (std::fabs(at.x - feet.x) < 1.3f && at.y < feet.y - 1.5f) {
                // Below: dig down to it.
                player->MoveStop();
                if (Mine({std::round(feet.x), std::round(feet.y - 0.5f)})) ++outcome.mined;
                return;
            }
            WalkToward(at.x);
            if (std::fabs(at.x - feet.x) < 1.3f && std::fabs(at.y - feet.y) < 1.5f) {
                const bool wasDead = n->isDead;
                player->PlayerAttack();
                if (!wasDead && n->isDead) ++outcome.kills;
            }
            if (BaseItem* drop = NearestPickup(3.0f)) WalkToward(drop->gameObject()->position().x);
            return;
        }
        if (BaseItem* drop = NearestPickup(20.0f)) {
            WalkToward(drop->gameObject()->position().x);
            return;
        }
        // Nothing about: dig the ground ahead and walk on.
        WalkToward(Feet().x + wander_);
        if (std::fabs(Feet().x) > 35) wander_ = Feet().x > 0 ? -10.0f : 10.0f;
    }

    Player* player = nullptr;
    MapManager* maps = nullptr;
    GameService* game = nullptr;
    UserDataService* userData = nullptr;
    ItemService* items = nullptr;
    Outcome outcome;

  private:
    std::unique_ptr<engine::RandomScope> random_;
    engine::Subscription hurtSub_;
    float elapsed_ = 0;
    float lastX_ = std::numeric_limits<float>::max();
    float stuck_ = 0;
    float wander_ = 10;
    engine::Ref<NeutralOrganism> chased_;
    float chaseTime_ = 0;
    std::vector<const engine::GameObject*> givenUp_;
};

TEST_F(FirstDay, AHeroStandingStillIsLeftAloneForNinetySeconds) {
    const int seeds = SeedCount();
    int unhurt = 0;
    for (int k = 0; k < seeds; ++k) {
        const uint32_t seed = 1000u + static_cast<uint32_t>(k);
        ASSERT_TRUE(NewWorld(seed)) << "seed " << seed;
        Play(90, [] {});
        if (outcome.monsterDamage == 0) ++unhurt;
        std::cout << "stand-still seed " << seed << ": monster damage " << outcome.monsterDamage << ", first hit at "
                  << outcome.firstMonsterHit << " s, alive " << outcome.alive << "\n";
    }
    std::cout << "stand-still: " << unhurt << " of " << seeds << " without monster damage\n";
    if (HoldsTheFigures()) {
        EXPECT_GE(unhurt * 20, 18 * seeds) << unhurt << " of " << seeds << " unhurt";
    }
}

TEST_F(FirstDay, AForagingHeroLivesToTheFirstMidnight) {
    const int seeds = SeedCount();
    int alive = 0;
    for (int k = 0; k < seeds; ++k) {
        const uint32_t seed = 1000u + static_cast<uint32_t>(k);
        ASSERT_TRUE(NewWorld(seed)) << "seed " << seed;
        Play(180, [this] { Forage(); });
        if (outcome.alive) ++alive;
        std::cout << "forager seed " << seed << ": alive " << outcome.alive << ", died at " << outcome.diedAt
                  << " s of " << DamageCauseName(outcome.cause) << ", hp " << player->currentHP << ", eaten "
                  << outcome.eaten << ", kills " << outcome.kills << ", mined " << outcome.mined
                  << ", monster damage " << outcome.monsterDamage << "\n";
    }
    std::cout << "forager: " << alive << " of " << seeds << " alive at midnight\n";
    if (HoldsTheFigures()) {
        EXPECT_GE(alive * 20, 15 * seeds) << alive << " of " << seeds << " alive";
    }
}

} // namespace
