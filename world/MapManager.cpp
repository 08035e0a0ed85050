/*
 * Builds, runs and clears the world under one map root, either a sandbox or an authored level,
 * with creatures kept apart under a monster and a neutral root. Init makes these roots, the walls
 * and the two count streams, and must come before ReSetMap, which publishes on the streams.
 * LoadSandBoxMap restores or generates a world and starts a one-second tick that adds creatures;
 * ReSetMap loads a level, sorts its children and resets the counts. Broken random blocks lead
 * through CheckGameFinished to a delayed win. When the game state returns to NotStarted,
 * DeleteCurrentMap stops the timers and empties the world.
 */
#include "world/MapManager.h"

#include <algorithm>
#include <cmath>

#include <fmt/ranges.h>
#include <nlohmann/json.hpp>
#include <tuple>
#include <typeinfo>
#include <utility>

#include "core/ePoolType.h"
#include "core/GameLanuncher.h"
#include "core/GameService.h"
#include "data/ItemService.h"
#include "data/UserDataService.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/Prototype.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "world/BaseBlock.h"
#include "world/BlockObject.h"
#include "world/LevelSettings.h"
#include "world/MapLoader.h"
#include "world/MapService.h"
#include "world/WorldCreature.h"
#include "world/SandboxColumn.h"
#include "world/TemplateField.h"

BW_REGISTER_COMPONENT(MapManager);

using engine::GameObject;
using engine::Log;
using engine::Vec2;
using engine::Vec3;

namespace {

// Compared with the ItemType of a block's config, not with its item id.
constexpr int32_t kRandomBlockItemType = 3;
constexpr float kWallHeight = 200;

// GetComponent<BaseBlock>(), told at once for a plain block (which carries it first).
BaseBlock* BlockOf(GameObject* obj) {
    const auto& list = obj->components();
    if (!list.empty()) {
        const engine::Component& first = *list.front();
        // typeid matches the exact class only, which is what makes the static_cast valid; a block
        // of a derived class takes the ordinary lookup below.
        if (typeid(first) == typeid(BaseBlock) && !first.IsDestroying()) return static_cast<BaseBlock*>(list.front().get());
    }
    return obj->GetComponent<BaseBlock>();
}

} // namespace

void MapManager::Deserialize(const nlohmann::json& fields) {
    ManagerBase::Deserialize(fields);
    const std::string owner = TypeName();
    ReadTemplateField(fields, "deadZoneY", deadZoneY, owner);
    ReadTemplateField(fields, "trees", trees, owner);
    ReadTemplateField(fields, "horizonHeight", horizonHeight, owner);
    ReadTemplateField(fields, "horizonWidth", horizonWidth, owner);
    ReadTemplateField(fields, "sandBoxScale", sandBoxScale, owner);
    ReadTemplateField(fields, "sandBoxOffset", sandBoxOffset, owner);
    ReadTemplateField(fields, "mapLowerLimit", mapLowerLimit, owner);
    ReadTemplateField(fields, "treeMinCount", treeMinCount, owner);
    // Both generation and the spawn columns run from minus the width to the width, so at least 1
    // is needed for any column between the walls.
    if (horizonWidth < 1) {
        Log::Error("{}: horizonWidth {} is below 1; using 1", owner, horizonWidth);
        horizonWidth = 1;
    }
    if (horizonHeight < 0) {
        Log::Error("{}: horizonHeight {} is below 0; using 0", owner, horizonHeight);
        horizonHeight = 0;
    }
    // The sandbox overwrites deadZoneY with its own floor; this copy lets ReSetMap bring the
    // template's value back.
    levelDeadZoneY_ = deadZoneY;
}

void MapManager::Init() {
    EnsureRoots();
    EnsureWalls();
    randomBlockCountStream_ = std::make_unique<engine::Subject<int32_t>>();
    monsterCountStream_ = std::make_unique<engine::Subject<int32_t>>();
}

void MapManager::OnStart() {
    auto* l = GameLanuncher::Ins();
    // Without a launcher the pointers stay as they are, which is why the methods below test
    // services before using them.
    if (!l) return;
    gameService = l->GetService<GameService>();
    mapService = l->GetService<MapService>();
    itemService = l->GetService<ItemService>();
    userDataService = l->GetService<UserDataService>();
    playerManager = l->GetManager<PlayerSide>();
    if (gameService) organismConfigs = gameService->organismConfigs;
    // Clearing first keeps a repeated start from leaving two subscriptions, which would delete the
    // map twice for each change.
    subs_.Clear();
    if (gameService)
        gameService
            ->SubOnGameStateChange([this](const eGameState& s) {
                if (s == eGameState::NotStarted) DeleteCurrentMap();
            })
            .AddTo(subs_);
}

// The subscription and the timers hold callbacks that capture this object, so all of them are
// dropped before it goes away.
void MapManager::OnDestroy() {
    subs_.Clear();
    backToMenu_.Dispose();
    sandBoxComp.Clear();
    delayGameFinishedIDisposable.Dispose();
}

void MapManager::EnsureRoots() {
    GameObject* self = gameObject();
    // A root already being destroyed counts as absent. A child of that name from the template is
    // preferred, and a new one is made only when none is found.
    if (!monsterRoot || monsterRoot->IsDestroying()) {
        monsterRoot = self->Find("MonsterRoot");
        if (!monsterRoot) monsterRoot = GameObject::Create("MonsterRoot", self);
    }
    if (!neutralRoot || neutralRoot->IsDestroying()) {
        neutralRoot = self->Find("NeutralRoot");
        if (!neutralRoot) neutralRoot = GameObject::Create("NeutralRoot", self);
    }
}

// Invisible, tall and thin: the left one stands just outside the first walkable column, the right
// one in the column after the last, so the rays that look for spawn ground never meet them.
void MapManager::EnsureWalls() {
    GameObject* self = gameObject();
    for (auto [wall, name, offset] :
         {std::tuple{&leftWall, "LeftWall", -1.0f}, std::tuple{&rightWall, "RightWall", 0.0f}}) {
        *wall = self->Find(name);
        // A wall found by name is kept with whatever collider it has; the box below is added only
        // to a newly made one.
        if (*wall) continue;
        *wall = GameObject::Create(name, self);
        auto* box = (*wall)->AddComponent<engine::BoxCollider2D>();
        box->SetSize({1, kWallHeight});
        // With a width of 40 the left wall stands at -40 and its box covers -41.5 to -40.5, just
        // outside column -40. The right one stands at 40 and covers 39.5 to 40.5, just past column
        // 39.
        box->SetOffset({offset, 0});
        (*wall)->SetActive(false);
    }
}

void MapManager::SetWall(GameObject* wall, float x, bool shown) {
    if (!wall) return;
    wall->SetPosition({x, 0, 0});
    wall->SetActive(shown);
    // Comes after the move and the activation, so the collider is synchronised with the wall's
    // final position.
    if (auto* box = wall->GetComponent<engine::Collider2D>(); box && shown) box->SyncTransform();
}

// The stored level goes through the game service, which may answer with a different one to play.
// Without user data the stored level counts as 0.
int MapManager::CurrentLevel() const {
    int level = userDataService ? userDataService->GetLevel() : 0;
    return gameService ? gameService->PlayedLevel(level) : level;
}

float MapManager::PlayerCenterX() const {
    GameObject* player = mapService ? mapService->PlayerObject() : nullptr;
    return player ? player->position().x : 0.0f;
}

// ---- sandbox ------------------------------------------------------------------------------------

void MapManager::LoadSandBoxMap(bool isLoadMap) {
    // Ends the tick of an earlier sandbox; two running at once would count the waves down twice as
    // fast.
    sandBoxComp.Clear();
    if (gameService) organismConfigs = gameService->organismConfigs;
    mapRoot = GameObject::Create("SandBoxMap", gameObject());
    EnsureRoots();
    {
        // The inner scope ends the bulk placement as soon as the blocks stand, before the walls
        // are placed and the tick is started.
        engine::Physics2D::BulkPlacement bulk;
        buildCells_.Begin();
        if (isLoadMap)
            LoadSaveMap();
        else
            CreateNewMap();
        buildCells_.End();
    }

    deadZoneY = mapLowerLimit;
    if (auto* l = GameLanuncher::Ins()) l->SetCameraNumericBoundaries(kCameraTop, mapLowerLimit);
    EnsureWalls();
    // Must follow the loading above, since both ways of loading set sandBoxWidth.
    SetWall(leftWall, static_cast<float>(-sandBoxWidth), true);
    SetWall(rightWall, static_cast<float>(sandBoxWidth), true);

    // Starting from a full cycle means the first wave comes one whole cycle after loading.
    updateNeutralTime = organismConfigs.neutralOrganismCycle;
    updateMonsterTime = organismConfigs.monsterCycle;
    engine::Engine::Get().scheduler.Interval(1.0f, [this] { WaveTick(); }).AddTo(sandBoxComp);
}

void MapManager::WaveTick() {
    // Tests the old value and then lowers it: a cycle of 5 is seen as 5, 4, 3, 2, 1 and fires on
    // the fifth tick. A cycle of 0 or 1 fires on every tick.
    if (updateNeutralTime-- <= 1) {
        // The points are taken afresh before each wave, because blocks and the player may have
        // moved since the last one.
        UpdateGroupPoint();
        updateNeutralTime = organismConfigs.neutralOrganismCycle;
        // The upper bound is exclusive, hence the + 1: a configured 3 gives 1 to 3 creatures. The
        // inner max keeps the range valid for a configured 0, which then gives one.
        CreateNeutralOrganism(
            engine::Random::Range(1, std::max(1, organismConfigs.cycleCreateNeutralOrganismrCount) + 1));
    }
    if (updateMonsterTime-- <= 1) {
        UpdateGroupPoint();
        updateMonsterTime = organismConfigs.monsterCycle;
        CreateMonster(engine::Random::Range(1, std::max(1, organismConfigs.cycleCreateMonsterCount) + 1));
    }
}

void MapManager::LoadSaveMap() {
    if (mapService) mapService->LoadMapDataToInstantiate(mapRoot, monsterRoot, neutralRoot);
    // The saved world stores no width: its lowest row (the bedrock, which trees and placed blocks
    // never reach) spans every generated column, 10 past the left wall and 9 past the right one.
    int32_t width = 0;
    if (mapService && !mapService->mapData.blockPositions.empty()) {
        const auto& blocks = mapService->mapData.blockPositions;
        // Rounded to whole rows, so small differences in stored floats cannot split the bottom
        // row.
        long bottom = std::lround(blocks.front().y);
        for (const Vec3& p : blocks) bottom = std::min(bottom, std::lround(p.y));
        // For a generated width of 40 the row runs from -50 to 49, and both ends give 40: 50 - 10
        // and 49 - 9. Taking the larger still finds the width when one end of the row is missing.
        for (const Vec3& p : blocks)
            if (std::lround(p.y) == bottom)
                width = std::max({width, static_cast<int32_t>(std::lround(-p.x)) - 10,
                                  static_cast<int32_t>(std::lround(p.x)) - 9});
    }
    // Without any usable block the template's width applies.
    sandBoxWidth = width >= 1 ? width : horizonWidth;
    organismOriginPoints.clear();
    // Only x matters in these entries: UpdateGroupPoint casts a ray down each column to find the
    // ground. The lists that creatures are drawn from are not filled here; WaveTick refreshes them
    // before its first use.
    for (int x = -sandBoxWidth; x < sandBoxWidth; ++x)
        organismOriginPoints.push_back({static_cast<float>(x), 0, 0});

    // The spawn of a saved world: on top of whatever stands highest in column 0 now.
    float top = -INFINITY;
    if (mapService)
        for (size_t i = 0; i < mapService->mapData.blockPositions.size(); ++i) {
            Vec3 p = mapService->mapData.blockPositions[i];
            if (std::lround(p.x) == 0) top = std::max(top, p.y);
        }
    // Without a block in column 0 top stays at minus infinity, and the spawn height falls back to
    // 0. A highest block at 3 gives 4, one unit above its centre.
    sandBoxSpawnPoint_ = {0, std::isfinite(top) ? top + 1 : 0, 0};
    if (mapService) {
        mapService->sandBoxSpawnPoint = sandBoxSpawnPoint_;
        Vec3& rebirth = mapService->mapData.playerRebirthPoint;
        // A world saved without a bed slept in revives at its spawn.
        if (rebirth.x == 0 && rebirth.y == 0 && rebirth.z == 0) rebirth = sandBoxSpawnPoint_;
    }
    // Last, because the spawn and rebirth points must be settled before the player is put back.
    if (playerManager) playerManager->ReSetPlayerToSandBoxSavePoint();
}

// Returns null when the item service is missing or hands out no object. Without an item config the
// block is still placed, but not initialised.
GameObject* MapManager::PlaceBlock(int32_t itemID, Vec3 position) {
    if (!itemService) return nullptr;
    const ItemConfig* config = itemService->GetItemConfig(itemID);
    GameObject* obj = itemService->GetBlock(itemID);
    if (!obj) return nullptr;
    if (obj->parent() != mapRoot && mapRoot) obj->SetParent(mapRoot, true);
    // Set after any change of parent, so the requested position is the one that holds.
    obj->SetPosition(position);
    if (auto* block = BlockOf(obj); block && config) {
        // The services are handed over before Init, so the block already has them while it is
        // being set up.
        block->UseServices(itemService, itemService->poolManager, this);
        block->Init(*config);
    }
    return obj;
}

void MapManager::CreateNewMap() {
    sandBoxWidth = horizonWidth * std::max(1, widthFactor);
    // The old record and items are cleared before anything is built, so the spawn points written
    // further down land in the fresh record.
    if (mapService) mapService->DeleteMapData();
    if (userDataService) userDataService->ClearItemData(true);

    organismOriginPoints.clear();
    organismPoints.clear();
    enemyOrganismPoints.clear();
    // A fresh seed for each world; all of its columns share it, and that ties their heights
    // together.
    sandBoxSeed = engine::Random::Range(0.0f, 1.0f);
    float c = PlayerCenterX();
    std::vector<Vec3> treePoints;

    int spawnTop = 0;
    // With a width of 40 this covers -50 to 49, so the ground continues beyond both walls.
    // LoadSaveMap derives the width from these same margins of 10 and 9, so the two must change
    // together.
    for (int i = -sandBoxWidth - 10; i <= sandBoxWidth + 9; ++i) {
        float x = static_cast<float>(i);
        int top = SandboxColumn::SurfaceTop(SandboxColumn::Noise(i, sandBoxOffset, sandBoxScale, sandBoxSeed),
                                            horizonHeight);
        if (i == 0) spawnTop = top;
        // The list must hold at least one entry, since its front is used as the surface without a
        // test.
        std::vector<SandboxColumnBlock> column = SandboxColumn::Blocks(top, mapLowerLimit);
        // Surface first, then the column below it, as the rule lists them.
        PlaceBlock(column.front().itemID, {x, static_cast<float>(top), 0});
        // Not on column 0: the player starts there and would stand inside the trunk.
        if (i % 4 == 0 && i != 0) treePoints.push_back({x, static_cast<float>(top + 1), 0});
        // Creature points exist only strictly between the walls, while ground and tree points also
        // reach the outer columns.
        if (-sandBoxWidth < i && i < sandBoxWidth) {
            organismOriginPoints.push_back({x, static_cast<float>(top + 1), 0});
            organismPoints.push_back({x, static_cast<float>(top + 2), 0});
            // Monsters start at least kEnemyExclusion from the player's x; neutral creatures may
            // appear at any inner column.
            if (x >= c + kEnemyExclusion || x <= c - kEnemyExclusion)
                enemyOrganismPoints.push_back({x, static_cast<float>(top + 2), 0});
        }
        // Starts at 1 because entry 0, the surface, is already placed.
        for (size_t k = 1; k < column.size(); ++k)
            PlaceBlock(column[k].itemID, {x, static_cast<float>(column[k].y), 0});
    }
    // A new world puts the player on the ground of column 0, and revives it there until it sleeps.
    sandBoxSpawnPoint_ = {0, static_cast<float>(spawnTop + 1), 0};
    if (mapService) {
        mapService->sandBoxSpawnPoint = sandBoxSpawnPoint_;
        mapService->mapData.playerRebirthPoint = sandBoxSpawnPoint_;
    }

    CreateNeutralOrganism(organismConfigs.startCreateNeutralOrganismCount);
    CreateMonster(organismConfigs.startCreateMonsterCount);
    CreateTree(std::move(treePoints));
    // The player comes last, when the ground stands and both spawn points are set.
    if (playerManager) playerManager->ReSetPlayerToSandBoxSavePoint();
}

int MapManager::LivingChildren(const GameObject* root) const {
    int n = 0;
    for (const auto& child : root->children())
        n += child->IsDestroying() ? 0 : 1;
    return n;
}

template <class Spawn>
void MapManager::CreateCreatures(GameObject* root, int cap, int count, const std::vector<Vec3>& points,
                                 Spawn spawn) {
    if (!root || !gameService) return;
    int present = LivingChildren(root);
    // Trims the wave to the room left: with a cap of 10, 8 present and 5 wanted, n is 2. If more
    // than the cap are present, n turns negative and the loop does not run.
    int n = count + present > cap ? cap - present : count;
    for (int k = 0; k < n && !points.empty(); ++k) {
        // Points are drawn without being used up, so two creatures of one wave may start at the
        // same place.
        Vec3 point = points[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(points.size())))];
        if (WorldCreature* creature = AsWorldCreature(spawn(root, point))) creature->Init();
    }
}

void MapManager::CreateNeutralOrganism(int count) {
    // The callback uses gameService without a test; CreateCreatures has checked it before calling.
    CreateCreatures(
        neutralRoot, organismConfigs.maxNeutralOrganismCount, count, organismPoints,
        [this](GameObject* root, Vec3 p) { return gameService->GetRandomNeutralOrganisms(root, p); });
}

void MapManager::CreateMonster(int count) {
    CreateCreatures(monsterRoot, organismConfigs.maxMonsterCount, count, enemyOrganismPoints,
                    [this](GameObject* root, Vec3 p) { return gameService->GetRandomMonster(root, p); });
}

const std::vector<std::unique_ptr<engine::Prototype>>& MapManager::Trees() {
    if (treesResolved_) return trees_;
    // Set before loading, so a failed attempt is neither repeated nor logged again for each new
    // world.
    treesResolved_ = true;
    auto& assets = engine::Engine::Get().assets;
    for (const std::string& key : trees) {
        if (auto t = assets.LoadTemplateNow(key)) trees_.push_back(std::make_unique<engine::Prototype>(t));
    }
    if (trees_.empty())
        Log::Error("MapManager: none of the tree templates {} can be loaded; no trees grow",
                   fmt::join(trees, ", "));
    return trees_;
}

// Takes the points by value because it uses them up.
void MapManager::CreateTree(std::vector<Vec3> points) {
    int available = static_cast<int>(points.size());
    // Lowered for good: later worlds use the smaller minimum too.
    if (available < treeMinCount) treeMinCount = available;
    // The upper bound is exclusive: with a minimum of 5 and 25 points, 5 to 24 trees are tried.
    int count = engine::Random::Range(treeMinCount, available);
    const auto& templates = Trees();
    if (templates.empty()) return;
    for (int k = 0; k < count && !points.empty(); ++k) {
        const auto& t =
            templates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(templates.size())))];
        size_t at = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(points.size())));
        GameObject* tree = t->Instantiate(mapRoot, points[at]);
        // Removing the point keeps two trees from growing in one column. It is spent even when the
        // template gives no object.
        points.erase(points.begin() + static_cast<std::ptrdiff_t>(at));
        if (!tree) continue;
        tree->SetLocalRotation(0);
        if (auto* group = tree->GetComponent<BlockObject>()) group->Init();
    }
}

void MapManager::UpdateGroupPoint() {
    float c = PlayerCenterX();
    organismPoints.clear();
    enemyOrganismPoints.clear();
    for (const Vec3& origin : organismOriginPoints) {
        float a = origin.x;
        // Each ray runs from y 20 down to y -10; a column where it meets nothing solid gives no
        // point in this round.
        for (const engine::RaycastHit2D& hit : engine::Physics2D::RaycastAll({a, 20}, {0, -1}, 30)) {
            // Triggers are passed over, since they are not ground to stand on.
            if (hit.collider->isTrigger()) continue;
            // Measured from the hit object's own position, not from where the ray struck: a block
            // at y 3 gives a point at y 4.
            Vec3 p = hit.collider->gameObject()->position() + Vec3{0, 1, 0};
            organismPoints.push_back(p);
            // The ray may land on a creature standing off the column's centre: the distance that
            // counts is the point's own.
            if (!(c - kEnemyExclusion < p.x && p.x < c + kEnemyExclusion)) enemyOrganismPoints.push_back(p);
            // One point per column, from the first solid hit in the list.
            break;
        }
    }
}

void MapManager::SaveCurrentMap() {
    if (mapService) mapService->SaveMapData(mapRoot, monsterRoot, neutralRoot);
}

// ---- levels -------------------------------------------------------------------------------------

void MapManager::ReSetMap() {
    // Cancels a return to the menu still waiting from a missing level, which would otherwise end
    // the new one.
    backToMenu_.Dispose();
    EnsureRoots();
    // Must run before the new map is fetched, because it destroys whatever mapRoot holds and sends
    // the old creatures back.
    DeleteCurrentMap();
    EnsureWalls();
    // Levels are played without these walls; they are put back to the template's width and
    // switched off.
    SetWall(leftWall, static_cast<float>(-horizonWidth), false);
    SetWall(rightWall, static_cast<float>(horizonWidth), false);
    // A sandbox game before this one lowered it to the sandbox floor.
    deadZoneY = levelDeadZoneY_;

    mapRoot = mapService ? mapService->GetCurrentMapObject(gameObject()) : nullptr;
    if (mapRoot) {
        // The index advances only past children that stay. For creatures the shrinking child count
        // ends the loop, which needs both creature roots to exist; EnsureRoots above sees to that.
        for (size_t i = 0; i < mapRoot->childCount();) {
            GameObject* child = mapRoot->GetChild(i);
            // Layout blocks carry only an item id; the rest of their data comes from the item
            // config here.
            if (auto* block = child->GetComponent<BaseBlock>()) {
                const ItemConfig* config = itemService ? itemService->GetItemConfig(block->itemID) : nullptr;
                if (config)
                    block->Init(*config);
                else
                    Log::Error("{}: block {} names item {}, which is not in ItemConfigs", mapRoot->name(),
                               child->name(), block->itemID);
                ++i;
            } else if (auto* creature = child->GetComponent<WorldCreature>()) {
                // It leaves the map root, so the same index is looked at again.
                child->SetParent(IsMonsterName(child->name()) ? monsterRoot : neutralRoot,
                                 true);
                creature->Init();
            } else {
                ++i;
            }
        }
        // The bounds come from the LevelSettings component that MapLoader puts on the root of a
        // layout. A map without one leaves the camera limits as they were.
        if (auto* settings = mapRoot->GetComponent<LevelSettings>())
            if (auto* l = GameLanuncher::Ins())
                l->SetCameraNumericBoundaries(settings->cameraTop, settings->cameraBottom);
    } else if (mapService) {
        // Without its layout the level would be empty space that the player falls through, a loss
        // for ever. It is not played: the game goes back to the menu, neither lost nor won. That
        // happens on the next frame, once the window that started the level has closed itself.
        missingLevel_ = std::max(CurrentLevel(), 1);
        Log::Error("Level {} cannot be played: its layout {} is missing; back to the menu", missingLevel_,
                   MapService::MapKey(mapService->MapIndex()));
        // Unscaled time lets the delay run out even while game time stands still.
        backToMenu_ = engine::Engine::Get().scheduler.Delay(
            0,
            [this] {
                // Checked again when the delay fires, because the game may have ended or switched
                // to the sandbox in the meantime.
                if (gameService && gameService->IsProcessing() && !gameService->isSandBox)
                    gameService->GameNotStarted();
            },
            engine::TimeKind::Unscaled);
    }

    currentRandomBlockCount = 0;
    // The starting number comes from the level data, not from counting the creatures placed above.
    currentMonsterCount = userDataService ? userDataService->GetLevelMonsterCount(CurrentLevel()) : 0;
    // Published even when nothing changed, so listeners drop the figures of the previous level.
    monsterCountStream_->OnNext(currentMonsterCount);
    randomBlockCountStream_->OnNext(currentRandomBlockCount);
}

int MapManager::TakeMissingLevel() {
    // Reads and clears in one step, so a missing level is reported to one caller; later calls get
    // 0.
    return std::exchange(missingLevel_, 0);
}

void MapManager::DeleteCurrentMap() {
    // The timers stop first, so neither a creature wave nor a pending win can act on a world being
    // taken down.
    sandBoxComp.Clear();
    delayGameFinishedIDisposable.Dispose();
    curMapRandomBlock.Reset();
    if (mapRoot) GameObject::Destroy(mapRoot);
    mapRoot = nullptr;
    for (GameObject* root : {monsterRoot, neutralRoot}) {
        if (!root) continue;
        // A copy, because recycling may take creatures out of the root's list while the loop runs;
        // the shared pointers also keep them alive until it ends. Creatures do not hang under
        // mapRoot, so destroying that leaves them for this loop.
        std::vector<std::shared_ptr<GameObject>> creatures = root->children();
        for (auto it = creatures.rbegin(); it != creatures.rend(); ++it) {
            if ((*it)->IsDestroying()) continue;
            if (auto* creature = (*it)->GetComponent<WorldCreature>()) creature->OnRecycle();
        }
    }
}

void MapManager::UpdateRandomBlockCount() {
    // Counts upwards from 0 as blocks are broken, whereas the monster count below starts at the
    // level's number and falls.
    ++currentRandomBlockCount;
    randomBlockCountStream_->OnNext(currentRandomBlockCount);
    // A level that asks for random blocks is won by breaking them all, after the usual check.
    if (gameService && !gameService->isSandBox && userDataService &&
        userDataService->GetLevelRandomBlockCount(CurrentLevel()) > 0)
        CheckGameFinished();
}

void MapManager::UpdateMonsterCount() {
    --currentMonsterCount;
    monsterCountStream_->OnNext(currentMonsterCount);
}

void MapManager::LevelClear() {
    // An immediate win, without the search for remaining blocks or the delay. Outside a running
    // level it does nothing, so repeated calls after the end have no effect.
    if (gameService && gameService->IsProcessing() && !gameService->isSandBox)
        gameService->GameFinished(true);
}

void MapManager::CheckGameFinished() {
    if (!userDataService || !userDataService->userData->guideComplete) return;
    // Remembered so that the delayed win below is dropped if another level has begun by then.
    curCheckLevel = CurrentLevel();
    bool randomLeft = false;
    if (mapRoot)
        mapRoot->Walk([&](const GameObject& o) {
            // After the first hit the walk still visits the remaining objects, but this skips the
            // work on them.
            if (randomLeft || o.IsDestroying()) return;
            auto* block = o.GetComponent<BaseBlock>();
            // Blocks that are no longer active do not count, even if their objects still exist.
            randomLeft = block && block->active && block->itemConfig.ItemType == kRandomBlockItemType;
        });
    if (randomLeft) return;
    // Replaces a win that is already waiting, so several checks in quick succession lead to one
    // finish, a second after the last of them.
    delayGameFinishedIDisposable.Dispose();
    delayGameFinishedIDisposable = engine::Engine::Get().scheduler.Delay(1.0f, [this] {
        if (gameService && gameService->IsProcessing() && !gameService->isSandBox &&
            CurrentLevel() == curCheckLevel)
            gameService->GameFinished(true);
        delayGameFinishedIDisposable.Dispose();
    });
}

engine::Vec2 MapManager::GetCurrentMapRandomBlockPosition() {
    if ((gameService && gameService->isSandBox) || !mapRoot) return {};
    // The block found is remembered until its handle comes up empty, and only then is the search
    // repeated.
    if (!curMapRandomBlock) {
        // Looks at direct children only and does not stop at a match, so the last fitting block is
        // the one kept.
        for (const auto& child : mapRoot->children()) {
            auto* block = child->GetComponent<BaseBlock>();
            if (block && !child->IsDestroying() && block->itemConfig.ItemType == kRandomBlockItemType)
                curMapRandomBlock = child.get();
        }
    }
    GameObject* cached = curMapRandomBlock.Get();
    // The zero vector means that no block was found; callers cannot tell it from a block standing
    // at the origin.
    return cached ? cached->position().xy() : Vec2{};
}

// Finds the marker by the name given in the layout and converts its world position to screen
// coordinates. A missing map, marker or camera gives the zero vector.
engine::Vec2 MapManager::GuidePoint(const std::string& name) const {
    GameObject* marker = mapRoot ? mapRoot->Find(name) : nullptr;
    engine::Camera* camera = engine::Camera::main();
    if (!marker || !camera) return {};
    return camera->WorldToScreen(marker->position().xy());
}

engine::Vec2 MapManager::GetRootGuideClickPoint(int index) {
    // Index 1 looks for a marker named Guide_1, so layouts must write their names in exactly this
    // form.
    return GuidePoint("Guide_" + std::to_string(index));
}
engine::Vec2 MapManager::GetRootGuideMaskPoint(int index) {
    return GuidePoint("Mask_" + std::to_string(index));
}
