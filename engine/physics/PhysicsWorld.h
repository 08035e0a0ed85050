#pragma once
// The 2D physics world: an engine module that owns the Box2D world and steps it in every fixed
// step (0.02 s). Order within a step:
//   1. place what changed: new, enabled or reshaped colliders, and static colliders whose objects
//      moved or changed layer (see Collider2D); bodies whose objects were moved by their
//      transforms are teleported; kinematic MovePosition targets;
//   2. step Box2D;
//   3. objects with a Rigidbody2D take their position from the body;
//   4. contact reactions (enter, then stay for contacts that began in an earlier step) go to
//      every component of both objects, and of the objects carrying their bodies.
// Box2D only queues contacts during the step; reactions run afterwards, so they may create,
// change, disable or destroy colliders and bodies. A contact whose collider is disabled or
// destroyed ends with an exit reaction at that moment.
//
// Gravity defaults to (0, -30) units per second squared, about three times the real value in a
// world of one-unit blocks, so falls and jumps feel quick. A jump's height does not depend on it:
// a take-off speed of sqrt(2 * h * 30) rises h units at gravity scale 1 (h / gravityScale
// otherwise); h = 1.5 lifts a figure over a one-block step, reaching the top after 0.32 s.
//
// Terrain seams: a box sliding over a row of separate static boxes would catch on the inner
// corners where two boxes meet. Contacts with the shared side of two adjacent static, solid,
// axis-aligned boxes are ignored, so walkers cross tiled ground smoothly.
//
// Buried terrain: most blocks of a world lie inside solid ground, with a block of the same layer on
// each of their four sides. Nothing can touch such a block without first running into a neighbour,
// so the blocks a build leaves buried are kept out of Box2D's broad phase: their fixtures sit on a
// disabled body of their chunk, which has no proxies and no contacts. Queries find them by cell
// (TerrainCells) and test them as Box2D's own fixtures. When a neighbour goes (destroyed, disabled,
// moved, reshaped, made a trigger, its layer changed), the blocks beside it move to their chunk's
// live body, into the broad phase, before the next step or query.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Math.h"

class b2World;
class b2Body;
class b2Contact;
class b2Fixture;

namespace engine {

class Collider2D;
class Component;
class GameObject;
class Rigidbody2D;
struct Collision2D;

namespace physics_detail {
class ContactListener;
class InternalEdgeMap;
class TerrainCells;
} // namespace physics_detail

class PhysicsWorld : public EngineModule {
  public:
    static constexpr Vec2 kDefaultGravity{0, -30};
    static constexpr float kChunkWidth = 16;     // columns per static terrain body
    static constexpr long long kWatchSteps = 5;  // steps a new placement is checked every step
    static constexpr size_t kSweepPerStep = 256; // other colliders checked per step

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world colliders and queries use: the most recently made one still alive.
    static PhysicsWorld* Current() { return current_; }
    // The engine's physics world, added as a module when it has none.
    static PhysicsWorld& Install(Engine& engine);

    Vec2 gravity() const;
    void SetGravity(Vec2 g);
    int velocityIterations = 8;
    int positionIterations = 3;

    void FixedStep(float dt) override;
    // Places pending colliders and bodies now.
    void Flush();
    // Flush(), and what a query needs on top: the terrain held back by a build is in the broad phase.
    void PrepareQuery();
    // Between these, a world of blocks is built: a new static shape does not look for the bodies
    // around it to wake them; every body is woken once when the outermost build ends. The terrain
    // bodies a build starts are held out of the broad phase until the build ends or something
    // queries the world, and the shapes placed into them wait for their fixtures until then: the
    // fixtures and proxies are then made in one go (none for a buried block), and shapes taken away
    // again before that (trees clearing their cells) cost Box2D nothing.
    void BeginBulk();
    void EndBulk();
    bool InBulk() const { return bulk_ > 0; }
    static constexpr size_t kBulkBatch = 128; // shapes synced in a build, placed together
    size_t pendingCount() const { return pending_.size(); }
    // Buried terrain kept out of the broad phase (on by default; off, every shape gets its proxy).
    void SetBuriedTerrainDormant(bool on) { dormancy_ = on; }
    size_t dormantCount() const;

    // Counts, for tests and benchmarks.
    size_t colliderCount() const { return colliders_.size(); }
    size_t fixtureCount() const;
    size_t bodyCount() const; // Box2D bodies, chunk bodies included
    size_t chunkBodyCount() const { return chunks_.size(); } // chunks (each may also have a dormant body)
    size_t contactCount() const { return pairs_.size(); }
    long long stepCount() const { return step_; }
    long long renewCount() const { return renewals_; } // Box2D worlds made in place of an emptied one

    // Engine internals: the Box2D world, for queries.
    b2World& box2d() { return *world_; }
    // Engine internals: the buried terrain, for queries.
    const physics_detail::TerrainCells& terrainCells() const { return *cells_; }

  private:
    friend class Collider2D;
    friend class Rigidbody2D;
    friend class physics_detail::ContactListener;

    struct Pair {
        std::weak_ptr<Component> a, b;         // colliders on fixture A and B of the Box2D contact
        std::weak_ptr<Component> bodyA, bodyB; // their rigid bodies, when they have one
        Collider2D* colliderA = nullptr;
        Collider2D* colliderB = nullptr;
        b2Contact* contact = nullptr; // while Box2D keeps the contact touching
        bool trigger = false;
        bool touching = false;
        bool entered = false; // enter reaction sent, exit owed
        long long enterStep = -1;
        Vec2 beginNormal{}; // from A to B, as captured when the contact began
        Vec2 beginPoints[2]{};
        float beginSeparations[2]{};
        int beginPointCount = 0;
    };
    enum class EventKind { Begin, End };
    struct Event {
        EventKind kind;
        uint64_t key;
    };
    enum class Reaction { Enter, Stay, Exit };

    // Registration, called by the components.
    void AddCollider(Collider2D* c);
    void RemoveCollider(Collider2D* c);
    void MarkPending(Collider2D* c);
    void AddBody(Rigidbody2D* rb);
    void RemoveBody(Rigidbody2D* rb);
    void MarkSubtreePending(Rigidbody2D* rb);
    void DrainIfIdle();

    void FlushPending();
    struct ParentMemo {
        const GameObject* parent = nullptr;
        Vec3 position, scale;
        float rotation = 0;
    };
    bool Moved(Collider2D* c, ParentMemo& memo);
    void WatchTransforms();
    // A collider marked or unmarked static: in or out of the background sweep.
    void SweepChanged(Collider2D* c);
    void Watch(Collider2D* c);
    void PushBodies(float dt);
    void PullBodies();
    void Refilter();
    // What Place reads of a collider's parent, kept across one flush (which runs no game code):
    // the blocks of a world share their parent.
    struct PlaceMemo {
        const GameObject* parent = nullptr;
        Rigidbody2D* body = nullptr; // on the parent or above it
        bool active = false;         // the parent is active in the hierarchy
        Vec3 position, scale;
        float rotation = 0;
        bool identity = false; // the parent and all above it stand at the origin, unturned, unscaled
        // The terrain chunk placed into last (its body and shape count), while chunkEpoch_ holds.
        int chunk = 0;
        b2Body* chunkBody = nullptr;
        int* chunkCount = nullptr;
        uint64_t chunkEpoch = 0;
    };
    void Place(Collider2D* c, PlaceMemo& memo);
    void DestroyFixture(Collider2D* c);
    void WakeAround(b2Fixture* f);
    void DetachAll(Rigidbody2D* rb);
    void ApplyMass(Rigidbody2D* rb);
    b2Body* ChunkBody(int chunk);
    void ReleaseHeldBack();
    // A terrain shape placed into a held-back chunk body during a build gets its fixture when the
    // build's terrain is released: by then its neighbours are known, and a buried one goes straight
    // to its chunk's dormant body.
    struct Held {
        Collider2D* collider;
        Vec2 center, scale;
        float angle;
    };
    void Hold(Collider2D* c, Vec2 center, float angle, Vec2 scale);
    void Unhold(Collider2D* c);
    void MakeHeldFixtures();
    bool Buried(const Collider2D* c, int x, int y) const;
    b2Body* DormantBody(int chunk);
    // The buried box of a cell (if any) goes to its chunk's live body.
    void Wake(int x, int y);
    // The buried boxes beside a cell that was emptied wake at the next flush (WakeQueued).
    void WakeNeighbours(int x, int y);
    void WakeQueued();
    b2Fixture* MoveFixture(b2Fixture* f, b2Body* to);
    // The collider's fixture on `body`, its shape posed as given.
    b2Fixture* MakeFixture(Collider2D* c, b2Body* body, Vec2 center, float angle, Vec2 scale);
    // A Box2D world cleared of most of what it held (a world of blocks taken away) hands out the
    // nodes of its broad-phase tree in the order they were freed, scattered over the tree's memory,
    // and the next world built into it pays for that on every proxy, more with every world cleared.
    // A build into such a world gets a new Box2D world holding the same bodies and shapes, once it
    // has placed its first static shape (such a build wakes every body at its end anyway), provided
    // no contact exists: a contact could not be carried over.
    static constexpr int kRenewFromProxies = 1024; // the most the world held, at least
    bool RenewDue() const;
    void Renew();

    void OnBegin(b2Contact* contact);
    void OnEnd(b2Contact* contact);
    bool FilterSeam(b2Contact* contact);
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) const;
    void DispatchEvents();
    void DispatchStays();
    void React(uint64_t key, Reaction r);
    void Send(Pair& p, bool sideA, Reaction r);

    static PhysicsWorld* current_;
    PhysicsWorld* previous_ = nullptr;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<physics_detail::ContactListener> listener_;
    std::unique_ptr<physics_detail::InternalEdgeMap> edges_;
    std::unique_ptr<physics_detail::TerrainCells> cells_;
    std::vector<Held> held_;
    std::unordered_map<int, b2Body*> dormantBodies_; // per chunk: disabled, holding its buried boxes
    bool dormancy_ = true;
    std::vector<std::pair<int, int>> wakeAround_; // emptied cells whose buried neighbours are to wake
    std::vector<Collider2D*> colliders_;
    std::vector<Collider2D*> pending_;
    std::vector<Collider2D*> watched_; // placed in the last few steps: checked every step
    std::vector<Collider2D*> swept_;   // not marked static: checked by the background sweep
    size_t sweep_ = 0;                 // next collider of the sweep
    std::vector<Rigidbody2D*> bodies_;
    std::unordered_map<int, b2Body*> chunks_;
    std::unordered_map<int, int> chunkFixtures_;
    uint64_t chunkEpoch_ = 0; // counts chunks taken away (a PlaceMemo's chunk is stale after one)
    std::vector<b2Body*> heldBack_; // chunk bodies a build made, disabled until it ends
    std::unordered_map<uint64_t, Pair> pairs_;
    std::vector<Event> events_;
    std::vector<uint64_t> stayKeys_;
    uint32_t nextSerial_ = 1;
    uint64_t matrixVersion_ = 0;
    uint32_t matrix_[32]{}; // copy of the layer matrix, for the contact filter
    long long step_ = 0;
    bool flushing_ = false;
    int bulk_ = 0;
    bool wakeAfterBulk_ = false;
    bool renewWanted_ = false;  // asked for by this build's first terrain shape
    int proxyPeak_ = 0;         // the most proxies the Box2D world held
    long long renewals_ = 0;
    uint64_t forceEpoch_ = 1;   // counts the Box2D steps, each of which clears the bodies' forces
    size_t unpairedInBulk_ = 0; // static shapes made in this build since the broad phase last paired
    void SettleBroadPhase();
    bool dispatching_ = false;
    bool stepping_ = false;
};

} // namespace engine
