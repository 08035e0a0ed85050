#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/InternalEdgeMap.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsDetail.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/TerrainCells.h"
#include "engine/util/Log.h"

namespace engine {

using physics_detail::FromB2;
using physics_detail::InternalEdgeMap;
using physics_detail::kDegToRad;
using physics_detail::kRadToDeg;
using physics_detail::ToB2;

PhysicsWorld* PhysicsWorld::current_ = nullptr;

namespace {
Collider2D* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}
int ClampLayer(int layer) {
    return layer >= 0 && layer < Physics2D::kLayerCount ? layer : 0;
}
// A contact point within this distance of a box's corner may be a seam catch.
constexpr float kSeamMargin = 0.1f;

// Lists with constant-time removal: each member remembers its slot.
template <class T> void SlotAdd(std::vector<T*>& list, T* item, size_t& slot) {
    slot = list.size();
    list.push_back(item);
}
template <class T> void SlotRemove(std::vector<T*>& list, T* item, size_t& slot, size_t T::*slotOf) {
    if (slot < list.size() && list[slot] == item) {
        T* last = list.back();
        list[slot] = last;
        last->*slotOf = slot;
        list.pop_back();
    }
    slot = SIZE_MAX;
}
} // namespace

namespace physics_detail {

// Box2D calls these during the step; they only record, the world reacts afterwards.
class ContactListener : public b2ContactListener, public b2ContactFilter {
  public:
    explicit ContactListener(PhysicsWorld& w) : world_(w) {}
    void BeginContact(b2Contact* c) override { world_.OnBegin(c); }
    void EndContact(b2Contact* c) override { world_.OnEnd(c); }
    void PreSolve(b2Contact* c, const b2Manifold*) override {
        if (world_.FilterSeam(c)) c->SetEnabled(false);
    }
    // Layers decide; Box2D's own 16-bit categories are too few for 32 layers.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override { return world_.ShouldCollide(a, b); }

  private:
    PhysicsWorld& world_;
};

} // namespace physics_detail

// ---- life --------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld()
    : world_(std::make_unique<b2World>(ToB2(kDefaultGravity))),
      listener_(std::make_unique<physics_detail::ContactListener>(*this)),
      edges_(std::make_unique<InternalEdgeMap>()), cells_(std::make_unique<physics_detail::TerrainCells>()) {
    world_->SetContactListener(listener_.get());
    world_->SetContactFilter(listener_.get());
    matrixVersion_ = Physics2D::matrixVersion();
    for (int i = 0; i < Physics2D::kLayerCount; ++i)
        matrix_[i] = Physics2D::GetLayerCollisionMask(i);
    previous_ = current_;
    current_ = this;
    // Adopt what the scene already holds (a world installed after the first objects were made).
    if (Scene* s = Scene::Current()) {
        std::vector<Rigidbody2D*> rbs;
        std::vector<Collider2D*> cols;
        s->root()->Walk([&](const GameObject& o) {
            for (auto& c : o.components()) {
                if (!c->isActiveAndEnabled()) continue;
                if (auto* rb = dynamic_cast<Rigidbody2D*>(c.get()); rb && !rb->world_) rbs.push_back(rb);
                if (auto* col = dynamic_cast<Collider2D*>(c.get()); col && !col->world_) cols.push_back(col);
            }
        });
        for (auto* rb : rbs)
            AddBody(rb);
        for (auto* c : cols)
            AddCollider(c);
    }
}

PhysicsWorld::~PhysicsWorld() {
    // Components may outlive the world: let them forget it quietly.
    world_->SetContactListener(nullptr);
    for (Collider2D* c : colliders_) {
        c->world_ = nullptr;
        c->fixture_ = nullptr;
        c->body_ = nullptr;
        c->pending_ = false;
        c->edgeRegistered_ = false;
        c->watched_ = false;
        c->dormant_ = false;
        c->index_ = c->pendingSlot_ = c->watchSlot_ = c->sweepSlot_ = c->heldSlot_ = SIZE_MAX;
    }
    for (Rigidbody2D* rb : bodies_) {
        if (rb->body_) rb->velocity_ = FromB2(rb->body_->GetLinearVelocity());
        rb->world_ = nullptr;
        rb->body_ = nullptr;
        rb->index_ = SIZE_MAX;
    }
    world_.reset();
    if (current_ == this) current_ = previous_;
}

PhysicsWorld& PhysicsWorld::Install(Engine& engine) {
    if (auto* w = engine.GetModule<PhysicsWorld>()) return *w;
    return *engine.AddModule(std::make_unique<PhysicsWorld>());
}

Vec2 PhysicsWorld::gravity() const {
    return FromB2(world_->GetGravity());
}

void PhysicsWorld::SetGravity(Vec2 g) {
    world_->SetGravity(ToB2(g));
    for (Rigidbody2D* rb : bodies_)
        if (rb->body_) rb->body_->SetAwake(true);
}

size_t PhysicsWorld::fixtureCount() const {
    size_t n = 0;
    for (Collider2D* c : colliders_)
        n += c->fixture_ ? 1 : 0;
    return n;
}

size_t PhysicsWorld::dormantCount() const {
    return cells_->dormantCount();
}

size_t PhysicsWorld::bodyCount() const {
    return static_cast<size_t>(world_->GetBodyCount());
}

// ---- registration --------------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider2D* c) {
    c->world_ = this;
    c->serial_ = nextSerial_++;
    SlotAdd(colliders_, c, c->index_);
    if (!c->static_) SlotAdd(swept_, c, c->sweepSlot_);
    MarkPending(c);
}

void PhysicsWorld::RemoveCollider(Collider2D* c) {
    DestroyFixture(c);
    SlotRemove(colliders_, c, c->index_, &Collider2D::index_);
    SlotRemove(pending_, c, c->pendingSlot_, &Collider2D::pendingSlot_);
    SlotRemove(watched_, c, c->watchSlot_, &Collider2D::watchSlot_);
    SlotRemove(swept_, c, c->sweepSlot_, &Collider2D::sweepSlot_);
    c->static_ = false;
    c->pending_ = false;
    c->watched_ = false;
    c->world_ = nullptr;
    DrainIfIdle();
}

void PhysicsWorld::MarkPending(Collider2D* c) {
    if (c->pending_) return;
    c->pending_ = true;
    SlotAdd(pending_, c, c->pendingSlot_);
}

void PhysicsWorld::AddBody(Rigidbody2D* rb) {
    GameObject* o = rb->gameObject();
    b2BodyDef def;
    Vec3 p = o->position();
    def.position = ToB2(p.xy());
    def.angle = o->rotation() * kDegToRad;
    def.linearVelocity = ToB2(rb->velocity_);
    def.angularVelocity = rb->angularVelocity_ * kDegToRad;
    def.userData.pointer = reinterpret_cast<uintptr_t>(rb);
    rb->body_ = world_->CreateBody(&def);
    rb->world_ = this;
    SlotAdd(bodies_, rb, rb->index_);
    rb->ApplySettings();
    rb->body_->SetLinearVelocity(ToB2(rb->velocity_));
    rb->syncedPosition_ = p;
    rb->syncedRotation_ = o->rotation();
    if (rb->pendingForce_ != Vec2{}) rb->body_->ApplyForceToCenter(ToB2(rb->pendingForce_), true);
    if (rb->pendingImpulse_ != Vec2{}) rb->body_->ApplyLinearImpulseToCenter(ToB2(rb->pendingImpulse_), true);
    rb->pendingForce_ = rb->pendingImpulse_ = {};
    rb->massDirty_ = true;
    MarkSubtreePending(rb);
}

void PhysicsWorld::RemoveBody(Rigidbody2D* rb) {
    if (rb->body_) {
        DetachAll(rb);
        rb->velocity_ = FromB2(rb->body_->GetLinearVelocity());
        rb->angularVelocity_ = rb->body_->GetAngularVelocity() * kRadToDeg;
        world_->DestroyBody(rb->body_);
        rb->body_ = nullptr;
    }
    SlotRemove(bodies_, rb, rb->index_, &Rigidbody2D::index_);
    rb->world_ = nullptr;
    // Its colliders join whatever holds them now (a body further up, or the terrain).
    if (GameObject* o = rb->gameObject())
        for (Collider2D* c : o->GetComponentsInChildren<Collider2D>(true))
            if (c->world_ == this) MarkPending(c);
    DrainIfIdle();
}

void PhysicsWorld::MarkSubtreePending(Rigidbody2D* rb) {
    for (Collider2D* c : rb->gameObject()->GetComponentsInChildren<Collider2D>(true))
        if (c->world_ == this) MarkPending(c);
}

void PhysicsWorld::DetachAll(Rigidbody2D* rb) {
    for (b2Fixture* f = rb->body_->GetFixtureList(); f;) {
        b2Fixture* next = f->GetNext();
        Collider2D* c = ColliderOf(f);
        DestroyFixture(c);
        MarkPending(c);
        f = next;
    }
}

// ---- placement -----------------------------------------------------------------------------------

b2Body* PhysicsWorld::ChunkBody(int chunk) {
    auto it = chunks_.find(chunk);
    if (it != chunks_.end()) return it->second;
    b2BodyDef def; // static, at the origin: its fixtures are placed in world coordinates
    def.enabled = bulk_ == 0;
    b2Body* b = world_->CreateBody(&def);
    chunks_[chunk] = b;
    if (!def.enabled) heldBack_.push_back(b);
    return b;
}

void PhysicsWorld::DestroyFixture(Collider2D* c) {
    bool held = c->heldSlot_ != SIZE_MAX;
    if (!c->fixture_ && !held) return;
    if (c->edgeRegistered_) {
        edges_->Remove(c->edgeRect_);
        c->edgeRegistered_ = false;
        if (int x, y; InternalEdgeMap::UnitCell(c->edgeRect_, x, y)) {
            cells_->Remove(x, y, c);
            if (c->dormant_) {
                cells_->SetDormant(x, y, nullptr);
                c->dormant_ = false;
            }
            WakeNeighbours(x, y); // the buried boxes beside it can be reached now
        }
    }
    if (held) {
        Unhold(c);
    } else {
        b2Fixture* f = c->fixture_;
        c->fixture_ = nullptr;
        f->GetBody()->DestroyFixture(f); // ends its touching contacts (queued as exits)
    }
    if (Rigidbody2D* rb = c->body_) {
        rb->massDirty_ = true;
        c->body_ = nullptr;
    } else if (auto it = chunkFixtures_.find(c->chunk_); it != chunkFixtures_.end() && --it->second <= 0) {
        chunkFixtures_.erase(it);
        ++chunkEpoch_;
        if (auto b = chunks_.find(c->chunk_); b != chunks_.end()) {
            if (!b->second->IsEnabled()) std::erase(heldBack_, b->second);
            world_->DestroyBody(b->second);
            chunks_.erase(b);
        }
        if (auto d = dormantBodies_.find(c->chunk_); d != dormantBodies_.end()) {
            world_->DestroyBody(d->second);
            dormantBodies_.erase(d);
        }
    }
}

b2Body* PhysicsWorld::DormantBody(int chunk) {
    b2Body*& body = dormantBodies_[chunk];
    if (!body) {
        b2BodyDef def;
        def.enabled = false;
        body = world_->CreateBody(&def);
    }
    return body;
}

// Buried: alone in its cell, and each of the four cells beside it holds just one box of the same
// layer (the world's contact filter is the layer). A box that touches it has to pass a neighbour.
bool PhysicsWorld::Buried(const Collider2D* c, int x, int y) const {
    using Cell = physics_detail::TerrainCells::Cell;
    auto alone = [&](int cx, int cy) -> const Cell* {
        const Cell* cell = edges_->UnitsAt(cx, cy) == 1 ? cells_->At(cx, cy) : nullptr;
        return cell && cell->unit ? cell : nullptr;
    };
    const Cell* own = alone(x, y);
    if (!own || own->unit != c) return false;
    constexpr int kSides[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& d : kSides) {
        const Cell* n = alone(x + d[0], y + d[1]);
        if (!n || n->layer != own->layer) return false;
    }
    return true;
}

namespace {
// Everything a fixture was made with, to make the same one elsewhere.
b2FixtureDef DefOf(b2Fixture& f) {
    b2FixtureDef fd;
    fd.shape = f.GetShape();
    fd.userData = f.GetUserData();
    fd.friction = f.GetFriction();
    fd.restitution = f.GetRestitution();
    fd.restitutionThreshold = f.GetRestitutionThreshold();
    fd.density = f.GetDensity();
    fd.isSensor = f.IsSensor();
    fd.filter = f.GetFilterData();
    return fd;
}
} // namespace

b2Fixture* PhysicsWorld::MakeFixture(Collider2D* c, b2Body* body, Vec2 center, float angle, Vec2 scale) {
    physics_detail::ShapeBuffer buffer;
    b2FixtureDef def;
    def.shape = c->BuildShape(buffer, center, angle, scale);
    def.friction = c->friction_;
    def.restitution = c->bounciness_;
    def.density = c->density_;
    def.isSensor = c->isTrigger_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(c);
    return body->CreateFixture(&def);
}

// Box2D cannot move a fixture to another body: a copy is made there and the old one goes.
b2Fixture* PhysicsWorld::MoveFixture(b2Fixture* f, b2Body* to) {
    b2FixtureDef fd = DefOf(*f);
    b2Fixture* moved = to->CreateFixture(&fd);
    f->GetBody()->DestroyFixture(f);
    return moved;
}

void PhysicsWorld::Wake(int x, int y) {
    b2Fixture* f = cells_->Dormant(x, y);
    if (!f) return;
    Collider2D* c = ColliderOf(f);
    cells_->SetDormant(x, y, nullptr);
    c->dormant_ = false;
    c->fixture_ = MoveFixture(f, ChunkBody(c->chunk_));
}

// Not at once: a world taken away block by block would wake every buried block beside each one
// that goes (a proxy made, and taken away again a moment later, each time). The next flush, before
// any step or query, wakes what is still buried beside a cell that was emptied.
void PhysicsWorld::WakeNeighbours(int x, int y) {
    if (cells_->dormantCount() > 0) wakeAround_.push_back({x, y});
}

void PhysicsWorld::WakeQueued() {
    if (wakeAround_.empty()) return;
    std::vector<std::pair<int, int>> cells = std::move(wakeAround_);
    wakeAround_.clear();
    if (cells_->dormantCount() == 0) return;
    for (auto [x, y] : cells) {
        Wake(x - 1, y);
        Wake(x + 1, y);
        Wake(x, y - 1);
        Wake(x, y + 1);
    }
}

void PhysicsWorld::Hold(Collider2D* c, Vec2 center, float angle, Vec2 scale) {
    c->heldSlot_ = held_.size();
    held_.push_back({c, center, scale, angle});
}

void PhysicsWorld::Unhold(Collider2D* c) {
    size_t slot = c->heldSlot_;
    c->heldSlot_ = SIZE_MAX;
    if (slot >= held_.size() || held_[slot].collider != c) return;
    held_[slot] = held_.back();
    held_[slot].collider->heldSlot_ = slot;
    held_.pop_back();
}

namespace {
// (0, 0, 0) without a -0, which would keep a -0 it is added to.
bool IsPlusZero(Vec3 v) {
    return v == Vec3{} && !std::signbit(v.x) && !std::signbit(v.y) && !std::signbit(v.z);
}
} // namespace

void PhysicsWorld::Place(Collider2D* c, PlaceMemo& memo) {
    DestroyFixture(c);
    c->pending_ = false;
    GameObject* o = c->gameObject();
    const GameObject* parent = o ? o->parent() : nullptr;
    if (parent && parent != memo.parent) {
        memo.parent = parent;
        memo.body = parent->GetComponentInParent<Rigidbody2D>();
        memo.active = parent->activeInHierarchy();
        memo.position = parent->position();
        memo.rotation = parent->rotation();
        memo.scale = parent->lossyScale();
        memo.identity = true;
        for (const GameObject* a = parent; a && memo.identity; a = a->parent())
            memo.identity = IsPlusZero(a->localPosition()) && a->localRotation() == 0 &&
                            a->localScale() == Vec3{1, 1, 1};
    }
    // isActiveAndEnabled(), the parent's part read once.
    if (!o || !c->enabled() || c->IsDestroying() || !o->activeSelf() || (parent && !memo.active)) return;
    // The object's own body, as GetComponent would find it (no class derives from Rigidbody2D).
    Rigidbody2D* rb = nullptr;
    for (const auto& comp : o->components())
        if (const Component& k = *comp; typeid(k) == typeid(Rigidbody2D) && !k.IsDestroying()) {
            rb = static_cast<Rigidbody2D*>(comp.get());
            break;
        }
    if (!rb && parent) rb = memo.body;
    if (rb && (!rb->isActiveAndEnabled() || !rb->body_)) return; // waits for its body

    Vec3 ls = parent ? Vec3::Scale(memo.scale, o->localScale()) : o->localScale();
    Vec2 scale{std::fabs(ls.x), std::fabs(ls.y)};
    // Under parents that change nothing, TransformPoint comes down to the object's own step (the
    // parents' zeros added once: a -0 comes out as 0 there too).
    Vec2 center = parent && memo.identity ? (o->ToParentSpace(Vec3(c->offset())) + Vec3{}).xy() : c->WorldCenter();
    float angle = o->localRotation() + (parent ? memo.rotation : 0.0f);
    b2Body* body;
    if (rb) {
        const GameObject* ro = rb->gameObject();
        float bodyAngle = ro->rotation();
        center = physics_detail::Rotate(center - ro->position().xy(), -bodyAngle);
        angle -= bodyAngle;
        body = rb->body_;
    } else {
        c->chunk_ = static_cast<int>(std::floor(center.x / kChunkWidth));
        // Blocks come column by column: mostly the chunk of the one before. The maps' elements stay
        // where they are while others are added; only taking a chunk away moves on the epoch.
        if (!memo.chunkBody || memo.chunk != c->chunk_ || memo.chunkEpoch != chunkEpoch_) {
            memo.chunk = c->chunk_;
            memo.chunkBody = ChunkBody(c->chunk_);
            memo.chunkCount = &chunkFixtures_[c->chunk_];
            memo.chunkEpoch = chunkEpoch_;
        }
        body = memo.chunkBody;
        ++*memo.chunkCount;
    }

    c->layer_ = ClampLayer(o->layer());
    c->body_ = rb;
    if (!rb && bulk_ > 0 && !body->IsEnabled()) {
        Hold(c, center, angle, scale);
        if (!wakeAfterBulk_) renewWanted_ = true; // as WakeAround has it for a build's shape
        wakeAfterBulk_ = true;
    } else {
        c->fixture_ = MakeFixture(c, body, center, angle, scale);
        WakeAround(c->fixture_);
    }

    Watch(c);
    auto& pl = c->placed_;
    pl.localPosition = o->localPosition();
    pl.localRotation = o->localRotation();
    pl.localScale = o->localScale();
    pl.parent = parent;
    if (parent) {
        pl.parentPosition = memo.position;
        pl.parentRotation = memo.rotation;
        pl.parentScale = memo.scale;
    }
    if (rb) {
        rb->massDirty_ = true;
    } else if (Bounds2D b; !c->isTrigger_ && c->AxisAlignedBoundsAt(center, angle, ls, b)) {
        // IsAxisAlignedBox() and ComputeBounds(), from the pose worked out above.
        Vec2 lo = b.min();
        c->edgeRect_ = {lo.x, lo.y, b.size.x, b.size.y};
        edges_->Add(c->edgeRect_);
        c->edgeRegistered_ = true;
        if (int x, y; InternalEdgeMap::UnitCell(c->edgeRect_, x, y)) cells_->Add(x, y, c, c->layer_);
    }
}

// Box2D does not look at sleeping bodies, so one that a new shape appears on or around would not
// notice it (a bed placed where the player stands still).
void PhysicsWorld::WakeAround(b2Fixture* f) {
    b2Body* own = f->GetBody();
    if (own->GetType() != b2_staticBody) {
        own->SetAwake(true);
        return;
    }
    if (bulk_ > 0) {
        if (!wakeAfterBulk_) renewWanted_ = true;
        wakeAfterBulk_ = true;
        // A shape of a held-back body has no proxy yet: nothing to pair.
        if (own->IsEnabled() && ++unpairedInBulk_ >= 1024) SettleBroadPhase();
        return;
    }
    struct Waker : b2QueryCallback {
        bool ReportFixture(b2Fixture* other) override {
            if (other->GetBody()->GetType() != b2_staticBody) other->GetBody()->SetAwake(true);
            return true;
        }
    } waker;
    world_->QueryAABB(&waker, f->GetAABB(0));
}

void PhysicsWorld::ApplyMass(Rigidbody2D* rb) {
    rb->massDirty_ = false;
    b2Body* b = rb->body_;
    if (!b || b->GetType() != b2_dynamicBody) return;
    b->ResetMassData();
    if (rb->useAutoMass_) return;
    b2MassData md;
    b->GetMassData(&md);
    float m = std::max(rb->mass_, 1e-4f);
    md.I = md.mass > 0 ? md.I * (m / md.mass) : 0.0f;
    md.mass = m;
    b->SetMassData(&md);
}

void PhysicsWorld::Refilter() {
    matrixVersion_ = Physics2D::matrixVersion();
    for (int i = 0; i < Physics2D::kLayerCount; ++i)
        matrix_[i] = Physics2D::GetLayerCollisionMask(i);
    for (Collider2D* c : colliders_)
        if (c->fixture_) c->fixture_->Refilter();
}

void PhysicsWorld::FlushPending() {
    PlaceMemo memo;
    while (!pending_.empty()) {
        Collider2D* c = pending_.back();
        pending_.pop_back();
        c->pendingSlot_ = SIZE_MAX;
        Place(c, memo);
    }
    for (Rigidbody2D* rb : bodies_)
        if (rb->massDirty_) ApplyMass(rb);
}

// Box2D keeps every new shape in a list of moved ones until its next step pairs them, and taking a
// shape away searches that list: a world build that also replaces blocks (trees clearing their
// cells) would grow quadratic. A step of no time pairs them (and moves nothing).
void PhysicsWorld::SettleBroadPhase() {
    unpairedInBulk_ = 0;
    if (stepping_) return;
    stepping_ = true;
    world_->Step(0.0f, 0, 0);
    ++forceEpoch_;
    stepping_ = false;
}

// The held-back terrain enters the broad phase: every shape but the buried ones gets its proxy now,
// and the next step pairs them, as it would shapes made one by one.
void PhysicsWorld::ReleaseHeldBack() {
    if ((heldBack_.empty() && held_.empty()) || stepping_) return;
    MakeHeldFixtures();
    std::vector<b2Body*> bodies = std::move(heldBack_);
    heldBack_.clear();
    for (b2Body* b : bodies) {
        b->SetEnabled(true);
        // Released in the middle of a build (a query): the new proxies count towards the next pairing.
        if (bulk_ > 0)
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
                ++unpairedInBulk_;
    }
    proxyPeak_ = std::max(proxyPeak_, world_->GetProxyCount());
}

// The held shapes get their fixtures, each beside its neighbours now known: a buried one on its
// chunk's dormant body, every other on the chunk's held-back body, whose proxies come next.
void PhysicsWorld::MakeHeldFixtures() {
    std::vector<Held> held = std::move(held_);
    held_.clear();
    for (const Held& h : held)
        h.collider->heldSlot_ = SIZE_MAX;
    int chunk = 0;
    b2Body* live = nullptr;
    for (const Held& h : held) {
        Collider2D* c = h.collider;
        int x = 0, y = 0;
        bool buried = dormancy_ && c->edgeRegistered_ && InternalEdgeMap::UnitCell(c->edgeRect_, x, y) &&
                      Buried(c, x, y);
        if (!live || chunk != c->chunk_) {
            chunk = c->chunk_;
            live = ChunkBody(chunk);
        }
        c->fixture_ = MakeFixture(c, buried ? DormantBody(chunk) : live, h.center, h.angle, h.scale);
        if (buried) {
            c->dormant_ = true;
            cells_->SetDormant(x, y, c->fixture_);
        }
    }
}

bool PhysicsWorld::RenewDue() const {
    // Contacts could not be carried over; with none there is nothing to carry but bodies and shapes.
    return !stepping_ && proxyPeak_ >= kRenewFromProxies && world_->GetProxyCount() * 4 <= proxyPeak_ &&
           world_->GetContactCount() == 0;
}

// The new world holds the same bodies with the same shapes, settings and motion, in the same order
// (Box2D lists what was made last first, so they are made again from the end of each list), and the
// forces given since the last step. What is lost is only how long an awake body has lain still,
// which the build's wake-up at its end resets anyway.
void PhysicsWorld::Renew() {
    b2World& old = *world_;
    auto fresh = std::make_unique<b2World>(old.GetGravity());
    fresh->SetAllowSleeping(old.GetAllowSleeping());
    fresh->SetWarmStarting(old.GetWarmStarting());
    fresh->SetContinuousPhysics(old.GetContinuousPhysics());
    fresh->SetSubStepping(old.GetSubStepping());
    fresh->SetAutoClearForces(old.GetAutoClearForces());
    fresh->SetContactListener(listener_.get());
    fresh->SetContactFilter(listener_.get());

    std::vector<b2Body*> bodies;
    bodies.reserve(static_cast<size_t>(old.GetBodyCount()));
    for (b2Body* b = old.GetBodyList(); b; b = b->GetNext())
        bodies.push_back(b);
    std::unordered_map<const b2Body*, b2Body*> made;
    made.reserve(bodies.size());
    std::vector<b2Fixture*> fixtures;
    for (auto it = bodies.rbegin(); it != bodies.rend(); ++it) {
        b2Body* b = *it;
        b2BodyDef def;
        def.type = b->GetType();
        def.position = b->GetPosition();
        def.angle = b->GetAngle();
        def.linearDamping = b->GetLinearDamping();
        def.angularDamping = b->GetAngularDamping();
        def.allowSleep = b->IsSleepingAllowed();
        def.awake = b->IsAwake();
        def.fixedRotation = b->IsFixedRotation();
        def.bullet = b->IsBullet();
        def.enabled = b->IsEnabled();
        def.userData = b->GetUserData();
        def.gravityScale = b->GetGravityScale();
        b2Body* nb = fresh->CreateBody(&def);
        made.emplace(b, nb);
        fixtures.clear();
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
            fixtures.push_back(f);
        for (auto ft = fixtures.rbegin(); ft != fixtures.rend(); ++ft) {
            b2Fixture* f = *ft;
            b2FixtureDef fd = DefOf(*f);
            b2Fixture* nf = nb->CreateFixture(&fd);
            Collider2D* c = ColliderOf(nf);
            c->fixture_ = nf;
            if (int x, y; c->dormant_ && InternalEdgeMap::UnitCell(c->edgeRect_, x, y)) cells_->SetDormant(x, y, nf);
        }
        auto* rb = reinterpret_cast<Rigidbody2D*>(b->GetUserData().pointer);
        if (!rb) continue; // a chunk of terrain
        rb->body_ = nb;
        ApplyMass(rb); // as it was worked out for these shapes, before the motion is set
        // A sleeping body has none (Box2D stops it), and setting some would wake it.
        if (def.awake) {
            nb->SetLinearVelocity(b->GetLinearVelocity());
            nb->SetAngularVelocity(b->GetAngularVelocity());
        }
        if (rb->forceEpoch_ == forceEpoch_) nb->ApplyForceToCenter(ToB2(rb->heldForce_), false);
    }
    ++chunkEpoch_; // the chunks' bodies are new
    for (auto& [chunk, body] : chunks_)
        body = made.at(body);
    for (auto& [chunk, body] : dormantBodies_)
        body = made.at(body);
    for (b2Body*& body : heldBack_)
        body = made.at(body);
    old.SetContactListener(nullptr);
    world_ = std::move(fresh);
    ++renewals_;
    proxyPeak_ = world_->GetProxyCount();
}

// The terrain bodies already there are held back too when nothing is near them (no contact would
// end and begin again): a build fills their chunks as well.
void PhysicsWorld::BeginBulk() {
    if (bulk_++ > 0 || stepping_) return;
    Flush();
    for (auto& [chunk, body] : chunks_)
        if (body->IsEnabled() && !body->GetContactList()) {
            body->SetEnabled(false);
            heldBack_.push_back(body);
        }
}

void PhysicsWorld::PrepareQuery() {
    Flush();
    ReleaseHeldBack();
}

void PhysicsWorld::EndBulk() {
    if (bulk_ <= 0) return;
    if (bulk_ == 1) Flush(); // what the build left pending, still as part of it
    if (--bulk_ > 0) return;
    ReleaseHeldBack();
    // The next step pairs what the build made, as it would shapes made one by one.
    unpairedInBulk_ = 0;
    renewWanted_ = false;
    if (!wakeAfterBulk_) return;
    wakeAfterBulk_ = false;
    for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
        if (b->GetType() != b2_staticBody) b->SetAwake(true);
}

void PhysicsWorld::Flush() {
    if (flushing_ || stepping_) return;
    flushing_ = true;
    if (matrixVersion_ != Physics2D::matrixVersion()) Refilter();
    FlushPending();
    if (renewWanted_) {
        renewWanted_ = false;
        if (RenewDue()) Renew();
    }
    WakeQueued();
    flushing_ = false;
    DrainIfIdle();
}

// Static colliders follow their transforms. Reading every object each step would make the step
// grow with the world, so a collider is compared with what its fixture was built from during its
// first steps after placement (a pooled block is taken, then put in its cell) and otherwise by a
// sweep of a few hundred colliders per step; SyncTransform() places one at once.
bool PhysicsWorld::Moved(Collider2D* c, ParentMemo& memo) {
    const GameObject* o = c->gameObject();
    int layer = ClampLayer(o->layer());
    if (layer != c->layer_) {
        c->layer_ = layer;
        if (c->fixture_) c->fixture_->Refilter();
        // Beside boxes of another layer now: neither it nor they are buried any more.
        if (int x, y; c->edgeRegistered_ && InternalEdgeMap::UnitCell(c->edgeRect_, x, y)) {
            cells_->SetLayer(x, y, c, layer);
            Wake(x, y);
            WakeNeighbours(x, y);
        }
    }
    if (!c->fixture_ && c->heldSlot_ == SIZE_MAX) return false;
    const auto& pl = c->placed_;
    if (c->body_ && c->body_->gameObject() == o)
        return o->localScale() != pl.localScale; // the body carries it
    if (o->localPosition() != pl.localPosition || o->localRotation() != pl.localRotation ||
        o->localScale() != pl.localScale || o->parent() != pl.parent)
        return true;
    if (c->body_) return false; // a child of a body moves with it
    const GameObject* p = o->parent();
    if (!p) return false;
    if (p != memo.parent) {
        memo.parent = p;
        memo.position = p->position();
        memo.rotation = p->rotation();
        memo.scale = p->lossyScale();
    }
    return memo.position != pl.parentPosition || memo.rotation != pl.parentRotation ||
           memo.scale != pl.parentScale;
}

void PhysicsWorld::WatchTransforms() {
    ParentMemo memo;
    for (size_t i = 0; i < watched_.size();) {
        Collider2D* c = watched_[i];
        if (!c->pending_ && Moved(c, memo)) MarkPending(c);
        if (c->watchUntil_ < step_) {
            c->watched_ = false;
            SlotRemove(watched_, c, c->watchSlot_, &Collider2D::watchSlot_);
        } else {
            ++i;
        }
    }
    size_t n = std::min(swept_.size(), kSweepPerStep);
    for (size_t k = 0; k < n; ++k) {
        if (sweep_ >= swept_.size()) sweep_ = 0;
        Collider2D* c = swept_[sweep_++];
        if (!c->pending_ && !c->watched_ && Moved(c, memo)) MarkPending(c);
    }
}

void PhysicsWorld::SweepChanged(Collider2D* c) {
    if (c->static_)
        SlotRemove(swept_, c, c->sweepSlot_, &Collider2D::sweepSlot_);
    else if (c->sweepSlot_ == SIZE_MAX)
        SlotAdd(swept_, c, c->sweepSlot_);
}

void PhysicsWorld::Watch(Collider2D* c) {
    c->watchUntil_ = step_ + kWatchSteps;
    if (c->watched_) return;
    c->watched_ = true;
    SlotAdd(watched_, c, c->watchSlot_);
}

// Bodies whose objects were moved by their transforms are teleported; MovePosition targets
// become a velocity for this one step.
void PhysicsWorld::PushBodies(float dt) {
    for (Rigidbody2D* rb : bodies_) {
        b2Body* b = rb->body_;
        if (!b) continue;
        const GameObject* o = rb->gameObject();
        Vec3 p = o->position();
        float r = o->rotation();
        if (p != rb->syncedPosition_ || r != rb->syncedRotation_) {
            b->SetTransform(ToB2(p.xy()), r * kDegToRad);
            b->SetAwake(true);
            rb->syncedPosition_ = p;
            rb->syncedRotation_ = r;
        }
        if (rb->hasMoveTarget_) {
            rb->velocityBeforeMove_ = FromB2(b->GetLinearVelocity());
            Vec2 delta = rb->moveTarget_ - FromB2(b->GetPosition());
            if (delta.Length() < 0.95f * b2_maxTranslation) {
                b->SetLinearVelocity(ToB2(delta / dt));
            } else {
                // Box2D caps a step's travel; a longer move is a jump.
                b->SetTransform(ToB2(rb->moveTarget_), b->GetAngle());
                b->SetLinearVelocity({0, 0});
            }
            b->SetAwake(true);
        }
    }
}

void PhysicsWorld::PullBodies() {
    for (Rigidbody2D* rb : bodies_) {
        b2Body* b = rb->body_;
        if (!b) continue;
        if (rb->hasMoveTarget_) {
            rb->hasMoveTarget_ = false;
            b->SetLinearVelocity(ToB2(rb->velocityBeforeMove_));
        }
        if (b->GetType() == b2_staticBody || !b->IsAwake() || !b->IsEnabled()) continue;
        GameObject* o = rb->gameObject();
        Vec3 cur = o->position();
        b2Vec2 bp = b->GetPosition();
        o->SetPosition({bp.x, bp.y, cur.z});
        if (!rb->freezeRotation_) {
            const GameObject* parent = o->parent();
            o->SetLocalRotation(b->GetAngle() * kRadToDeg - (parent ? parent->rotation() : 0.0f));
        }
        rb->syncedPosition_ = o->position();
        rb->syncedRotation_ = o->rotation();
    }
}

// ---- stepping ------------------------------------------------------------------------------------

void PhysicsWorld::FixedStep(float dt) {
    if (dt <= 0) return;
    WatchTransforms();
    PrepareQuery();
    PushBodies(dt);
    ++step_;
    stepping_ = true;
    world_->Step(dt, velocityIterations, positionIterations);
    ++forceEpoch_;
    stepping_ = false;
    proxyPeak_ = std::max(proxyPeak_, world_->GetProxyCount());
    PullBodies();
    DispatchEvents();
    DispatchStays();
    DispatchEvents();
}

// ---- contacts --------------------------------------------------------------------------------------

namespace {
uint64_t PairKey(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(a) << 32) | b;
}
} // namespace

void PhysicsWorld::OnBegin(b2Contact* contact) {
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    uint64_t key = PairKey(a->serial_, b->serial_);
    auto [it, inserted] = pairs_.try_emplace(key);
    Pair& p = it->second;
    p.a = a->weak_from_this();
    p.b = b->weak_from_this();
    p.colliderA = a;
    p.colliderB = b;
    p.bodyA = a->body_ ? a->body_->weak_from_this() : std::weak_ptr<Component>();
    p.bodyB = b->body_ ? b->body_->weak_from_this() : std::weak_ptr<Component>();
    p.contact = contact;
    p.touching = true;
    if (!p.entered) p.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    p.beginPointCount = contact->GetManifold()->pointCount;
    p.beginNormal = FromB2(wm.normal);
    for (int i = 0; i < p.beginPointCount && i < 2; ++i) {
        p.beginPoints[i] = FromB2(wm.points[i]);
        p.beginSeparations[i] = wm.separations[i];
    }
    events_.push_back({EventKind::Begin, key});
}

void PhysicsWorld::OnEnd(b2Contact* contact) {
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    uint64_t key = PairKey(a->serial_, b->serial_);
    auto it = pairs_.find(key);
    if (it == pairs_.end()) return;
    it->second.touching = false;
    it->second.contact = nullptr;
    events_.push_back({EventKind::End, key});
}

// Ignores a contact on the side that two neighbouring static boxes share, near its corner: a box
// sliding across the seam would otherwise stop dead against it.
bool PhysicsWorld::FilterSeam(b2Contact* contact) {
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    Collider2D* s = a->edgeRegistered_ ? a : (b->edgeRegistered_ ? b : nullptr);
    if (!s) return false;
    int count = contact->GetManifold()->pointCount;
    if (count == 0) return false;
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    Vec2 n = FromB2(wm.normal);
    if (s == b) n = -n; // now out of the static box
    const Rect& r = s->edgeRect_;
    InternalEdgeMap::Side neighbourSide;
    float line, lo, hi;
    bool vertical; // a left or right side
    if (n.x < -0.99f) {
        neighbourSide = InternalEdgeMap::Right, line = r.x, vertical = true;
    } else if (n.x > 0.99f) {
        neighbourSide = InternalEdgeMap::Left, line = r.x + r.w, vertical = true;
    } else if (n.y < -0.99f) {
        neighbourSide = InternalEdgeMap::Top, line = r.y, vertical = false;
    } else if (n.y > 0.99f) {
        neighbourSide = InternalEdgeMap::Bottom, line = r.y + r.h, vertical = false;
    } else {
        return false;
    }
    lo = vertical ? r.y : r.x;
    hi = lo + (vertical ? r.h : r.w);
    for (int i = 0; i < count; ++i) {
        float t = vertical ? wm.points[i].y : wm.points[i].x;
        if (t > lo + kSeamMargin && t < hi - kSeamMargin) return false; // mid-side: a real push
        if (!edges_->Covered(neighbourSide, line, t)) return false;
    }
    return true;
}

bool PhysicsWorld::ShouldCollide(b2Fixture* a, b2Fixture* b) const {
    return (matrix_[ColliderOf(a)->layer_] >> ColliderOf(b)->layer_) & 1u;
}

void PhysicsWorld::DrainIfIdle() {
    if (!dispatching_ && !flushing_ && !stepping_) DispatchEvents();
}

void PhysicsWorld::DispatchEvents() {
    if (dispatching_ || events_.empty()) return;
    dispatching_ = true;
    for (size_t i = 0; i < events_.size(); ++i) {
        Event e = events_[i];
        auto it = pairs_.find(e.key);
        if (it == pairs_.end()) continue;
        if (e.kind == EventKind::Begin) {
            if (!it->second.entered) {
                it->second.entered = true;
                it->second.enterStep = step_;
                React(e.key, Reaction::Enter);
            }
        } else {
            if (it->second.entered) {
                it->second.entered = false;
                React(e.key, Reaction::Exit);
            }
            it = pairs_.find(e.key);
            if (it == pairs_.end()) continue;
            if (!it->second.touching)
                pairs_.erase(it);
            else if (it->second.contact) // touching again: its next enter takes the new kind
                it->second.trigger = it->second.contact->GetFixtureA()->IsSensor() ||
                                     it->second.contact->GetFixtureB()->IsSensor();
        }
    }
    events_.clear();
    dispatching_ = false;
}

void PhysicsWorld::DispatchStays() {
    stayKeys_.clear();
    for (auto& [key, p] : pairs_)
        if (p.entered && p.touching && p.enterStep < step_) stayKeys_.push_back(key);
    dispatching_ = true;
    for (uint64_t key : stayKeys_) {
        auto it = pairs_.find(key);
        if (it == pairs_.end() || !it->second.entered || !it->second.touching) continue;
        React(key, Reaction::Stay);
    }
    dispatching_ = false;
}

void PhysicsWorld::React(uint64_t key, Reaction r) {
    auto it = pairs_.find(key);
    if (it == pairs_.end()) return;
    // Hold both colliders while their reactions run.
    auto holdA = it->second.a.lock();
    auto holdB = it->second.b.lock();
    if (!holdA || !holdB) return;
    Send(it->second, true, r);
    it = pairs_.find(key);
    if (it == pairs_.end()) return;
    Send(it->second, false, r);
}

void PhysicsWorld::Send(Pair& p, bool sideA, Reaction r) {
    Collider2D* own = sideA ? p.colliderA : p.colliderB;
    Collider2D* other = sideA ? p.colliderB : p.colliderA;
    auto ownBody = std::static_pointer_cast<Rigidbody2D>((sideA ? p.bodyA : p.bodyB).lock());
    auto otherBody = std::static_pointer_cast<Rigidbody2D>((sideA ? p.bodyB : p.bodyA).lock());
    GameObject* ownObject = own->gameObject();
    if (!ownObject) return;

    // Reactions go to the collider's object and to the object carrying its body.
    std::vector<std::shared_ptr<Component>> targets = ownObject->components();
    if (ownBody && ownBody->gameObject() && ownBody->gameObject() != ownObject) {
        const auto& more = ownBody->gameObject()->components();
        targets.insert(targets.end(), more.begin(), more.end());
    }

    if (p.trigger) {
        for (auto& t : targets) {
            if (t->IsDestroying() || !t->enabled()) continue;
            if (r == Reaction::Enter)
                t->OnTriggerEnter2D(other);
            else if (r == Reaction::Stay)
                t->OnTriggerStay2D(other);
            else
                t->OnTriggerExit2D(other);
        }
        return;
    }

    Collision2D c;
    c.collider = other;
    c.ownCollider = own;
    c.rigidbody = otherBody.get();
    c.ownRigidbody = ownBody.get();
    c.gameObject = other->gameObject();
    c.relativeVelocity =
        (otherBody ? otherBody->velocity() : Vec2{}) - (ownBody ? ownBody->velocity() : Vec2{});
    if (r != Reaction::Exit) {
        // Box2D's normal runs from A to B; ours from the other collider to this one.
        float sign = sideA ? -1.0f : 1.0f;
        if (p.contact) {
            if (p.contact->IsEnabled()) {
                b2WorldManifold wm;
                p.contact->GetWorldManifold(&wm);
                c.contactCount = std::min(p.contact->GetManifold()->pointCount, 2);
                for (int i = 0; i < c.contactCount; ++i)
                    c.points[i] = {FromB2(wm.points[i]), FromB2(wm.normal) * sign, wm.separations[i]};
            }
        } else {
            c.contactCount = std::min(p.beginPointCount, 2);
            for (int i = 0; i < c.contactCount; ++i)
                c.points[i] = {p.beginPoints[i], p.beginNormal * sign, p.beginSeparations[i]};
        }
    }
    for (auto& t : targets) {
        if (t->IsDestroying() || !t->enabled()) continue;
        if (r == Reaction::Enter)
            t->OnCollisionEnter2D(c);
        else if (r == Reaction::Stay)
            t->OnCollisionStay2D(c);
        else
            t->OnCollisionExit2D(c);
    }
}

} // namespace engine
