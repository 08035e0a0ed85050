/*
 * Keeps the process-wide layer collision matrix and answers ray, point, circle and box queries
 * against the current physics world. A matrix change raises a version number, which a world
 * compares with its own copy's on its next flush to refresh its filters. A query first has the
 * world place its pending shapes. It then gathers candidates from Box2D's broad phase and from the
 * buried terrain the broad phase does not hold, drops those that fail the layer and trigger tests,
 * and runs an exact shape test on the rest. Single and ...All forms share the same helpers and
 * differ by a flag that stops early.
 */
#include "engine/physics/Physics2D.h"

#include <box2d/b2_distance.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsDetail.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/TerrainCells.h"

namespace engine {

using physics_detail::FromB2;
using physics_detail::ToB2;

// A miss has a null collider, so it gives a null object.
GameObject* RaycastHit2D::gameObject() const {
    return collider ? collider->gameObject() : nullptr;
}

// ---- collision matrix ------------------------------------------------------------------------------

namespace {
// Bit n of rows[l] is set when layers l and n collide. Both mirrored bits must agree, because
// readers look at one row only.
struct Matrix {
    uint32_t rows[Physics2D::kLayerCount];
    uint64_t version = 1;
    Matrix() { std::fill(std::begin(rows), std::end(rows), Physics2D::kAllLayers); }
};
// Built on first use, so a call from another static's initialiser finds it ready.
Matrix& TheMatrix() {
    static Matrix m;
    return m;
}
// Guards both the row index and the shift by the layer, which would be undefined for a negative
// number or for 32 and up.
bool ValidLayer(int l) {
    return l >= 0 && l < Physics2D::kLayerCount;
}
} // namespace

// Writes the pair into both rows to keep the matrix symmetric: ignoring 3 and 5 clears bit 5 of
// rows[3] and bit 3 of rows[5]. A bad layer changes nothing.
void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!ValidLayer(a) || !ValidLayer(b)) return;
    Matrix& m = TheMatrix();
    if (ignore) {
        m.rows[a] &= ~(1u << b);
        m.rows[b] &= ~(1u << a);
    } else {
        m.rows[a] |= 1u << b;
        m.rows[b] |= 1u << a;
    }
    // Raised even when the bits were already so; worlds then refilter once without need.
    ++m.version;
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return !((TheMatrix().rows[a] >> b) & 1u);
}

// A bad layer gives 0, which reads as colliding with nothing, while GetIgnoreLayerCollision
// answers false for one.
uint32_t Physics2D::GetLayerCollisionMask(int layer) {
    return ValidLayer(layer) ? TheMatrix().rows[layer] : 0;
}

// Goes through the pairwise call so that the other layers' rows follow too; one call raises the
// version 32 times.
void Physics2D::SetLayerCollisionMask(int layer, uint32_t mask) {
    if (!ValidLayer(layer)) return;
    for (int other = 0; other < kLayerCount; ++other)
        IgnoreLayerCollision(layer, other, !((mask >> other) & 1u));
}

void Physics2D::ResetLayerCollisionMatrix() {
    Matrix& m = TheMatrix();
    std::fill(std::begin(m.rows), std::end(m.rows), kAllLayers);
    // The version goes on rather than back to 1, or a world could take the reset matrix for the
    // one it already copied.
    ++m.version;
}

uint64_t Physics2D::matrixVersion() {
    return TheMatrix().version;
}

Vec2 Physics2D::gravity() {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->gravity() : PhysicsWorld::kDefaultGravity;
}

// Without a current world the value is dropped, not kept for a later one.
void Physics2D::SetGravity(Vec2 g) {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->SetGravity(g);
}

// The world is remembered so the destructor can tell whether it is still the current one. Scopes
// may nest, since the world counts them.
Physics2D::BulkPlacement::BulkPlacement() : world_(PhysicsWorld::Current()) {
    if (world_) world_->BeginBulk();
}

Physics2D::BulkPlacement::~BulkPlacement() {
    // The world may have gone meanwhile (a test tearing down); only the current one is told.
    if (world_ && world_ == PhysicsWorld::Current()) world_->EndBulk();
}

// ---- queries ---------------------------------------------------------------------------------------

namespace {

// Every query must come through here before it reads the Box2D world: pending colliders have no
// up-to-date fixture until the flush, and terrain held back by a bulk build has no proxies.
PhysicsWorld* ReadyWorld() {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (w) w->PrepareQuery();
    return w;
}

Collider2D* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

// Reads the layer from the object as it is now, not from the fixture. With mask 0b1000 only layer
// 3 passes.
bool Accepts(b2Fixture* f, uint32_t mask, bool includeTriggers) {
    const Collider2D* c = ColliderOf(f);
    if (!c || !c->isActiveAndEnabled()) return false;
    if (!includeTriggers && f->IsSensor()) return false;
    int layer = c->gameObject()->layer();
    return layer >= 0 && layer < Physics2D::kLayerCount && ((mask >> layer) & 1u);
}

// Visits the fixtures whose boxes meet `box`: those the broad phase finds, then the buried terrain
// of the cells the box covers; `fn` answers false to stop.
template <class Fn> void QueryBox(PhysicsWorld& w, const b2AABB& box, Fn&& fn) {
    // Box2D goes on while ReportFixture returns true. The flag outlives the query so that an early
    // stop also skips the buried terrain.
    struct Callback : b2QueryCallback {
        Fn& fn;
        bool stopped = false;
        explicit Callback(Fn& f) : fn(f) {}
        bool ReportFixture(b2Fixture* f) override { return !(stopped = !fn(f)); }
    } cb(fn);
    w.box2d().QueryAABB(&cb, box);
    if (!cb.stopped) w.terrainCells().VisitDormantInBox(box.lowerBound, box.upperBound, fn);
}

// Shapes overlap or touch. Polygons are compared by their outlines, without Box2D's skin.
bool Overlaps(const b2Shape& shape, const b2Transform& xf, b2Fixture* f) {
    // b2Distance measures between the bare cores, and a circle's core is its centre, so circle
    // radii are added back by hand. A circle of radius 0.5 whose centre is 0.5 from a box's side
    // touches it: 0.5 <= 0.5 + 0 + 0.0001.
    b2DistanceInput in;
    in.proxyA.Set(&shape, 0);
    in.proxyB.Set(f->GetShape(), 0);
    in.transformA = xf;
    in.transformB = f->GetBody()->GetTransform();
    in.useRadii = false;
    b2SimplexCache cache;
    // A zero count marks the cache as empty; b2Distance would otherwise start from uninitialised
    // indices.
    cache.count = 0;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &in);
    auto radius = [](const b2Shape* s) { return s->GetType() == b2Shape::e_circle ? s->m_radius : 0.0f; };
    return out.distance <= radius(&shape) + radius(f->GetShape()) + 1e-4f;
}

std::vector<Collider2D*> OverlapShape(const b2Shape& shape, uint32_t mask, bool triggers, bool firstOnly) {
    std::vector<Collider2D*> found;
    PhysicsWorld* w = ReadyWorld();
    if (!w) return found;
    b2Transform xf;
    // The query shapes are already built in world coordinates.
    xf.SetIdentity();
    b2AABB box;
    shape.ComputeAABB(&box, xf, 0);
    QueryBox(*w, box, [&](b2Fixture* f) {
        // Returning true here means "not this one, go on"; the box query only compares bounds, so
        // the exact test is still needed.
        if (!Accepts(f, mask, triggers) || !Overlaps(shape, xf, f)) return true;
        found.push_back(ColliderOf(f));
        return !firstOnly;
    });
    return found;
}

// Takes a world that ReadyWorld has already prepared. The tiny box only collects candidates;
// TestPoint decides.
std::vector<Collider2D*> PointQuery(PhysicsWorld& w, Vec2 p, uint32_t mask, bool triggers, bool firstOnly) {
    std::vector<Collider2D*> found;
    b2AABB box;
    box.lowerBound = ToB2(p - Vec2{1e-4f, 1e-4f});
    box.upperBound = ToB2(p + Vec2{1e-4f, 1e-4f});
    QueryBox(w, box, [&](b2Fixture* f) {
        if (!Accepts(f, mask, triggers) || !f->TestPoint(ToB2(p))) return true;
        found.push_back(ColliderOf(f));
        return !firstOnly;
    });
    return found;
}

std::vector<RaycastHit2D> Cast(Vec2 origin, Vec2 direction, float distance, uint32_t mask, bool triggers,
                               bool all) {
    std::vector<RaycastHit2D> hits;
    PhysicsWorld* w = ReadyWorld();
    if (!w) return hits;
    Vec2 dir = direction.Normalized();
    // What the ray starts inside comes first (Box2D's ray test skips it).
    for (Collider2D* c : PointQuery(*w, origin, mask, triggers, !all))
        hits.push_back({c, origin, -dir, 0.0f, 0.0f});
    if (!all && !hits.empty()) return hits;
    // Written as a negation so that a NaN distance ends here as well.
    if (dir == Vec2{} || !(distance > 1e-6f)) return hits;
    // Also turns an infinite length into a finite end point.
    distance = std::min(distance, Physics2D::kMaxRayDistance);

    // The return value steers Box2D: -1 ignores the fixture, 1 goes on with the full ray, and a
    // fraction cuts the ray there.
    struct Callback : b2RayCastCallback {
        std::vector<RaycastHit2D>& hits;
        uint32_t mask;
        bool triggers, all;
        float length;
        RaycastHit2D best;
        Callback(std::vector<RaycastHit2D>& h, uint32_t m, bool t, bool a, float l)
            : hits(h), mask(m), triggers(t), all(a), length(l) {}
        float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                            float fraction) override {
            if (!Accepts(f, mask, triggers)) return -1.0f;
            Collider2D* c = ColliderOf(f);
            // Colliders the ray starts inside are already listed at fraction 0 and must not appear
            // twice.
            for (const auto& h : hits)
                if (h.collider == c) return all ? 1.0f : fraction;
            RaycastHit2D hit{c, FromB2(point), FromB2(normal), fraction * length, fraction};
            if (all) {
                hits.push_back(hit);
                return 1.0f;
            }
            best = hit;
            return fraction; // clip: only nearer hits are reported from here on
        }
    } cb(hits, mask, triggers, all, distance);
    b2Vec2 p1 = ToB2(origin), p2 = ToB2(origin + dir * distance);
    w->box2d().RayCast(&cb, p1, p2);
    // The buried terrain along the ray, tested as Box2D's ray test does (a single ray only looks
    // short of the nearest hit so far).
    b2RayCastInput input;
    // The input stays the full ray even when the walk below is shortened, so its fractions compare
    // directly with Box2D's. With a length of 10 and a best hit at 0.3, only the cells up to 3 are
    // walked.
    input.p1 = p1;
    input.p2 = p2;
    input.maxFraction = 1.0f;
    b2Vec2 end = all || !cb.best ? p2 : p1 + cb.best.fraction * (p2 - p1);
    w->terrainCells().VisitDormantOnSegment(p1, end, [&](b2Fixture* f) {
        b2RayCastOutput out;
        if (!f->RayCast(&out, input, 0)) return true;
        // Nothing clips the ray in this loop, so farther hits are turned away here; on a tie the
        // earlier hit stays.
        if (!all && cb.best && !(out.fraction < cb.best.fraction)) return true;
        // Reusing the callback applies the same layer and trigger tests and the same recording;
        // its return value has no use here.
        cb.ReportFixture(f, (1.0f - out.fraction) * p1 + out.fraction * p2, out.normal, out.fraction);
        return true;
    });
    if (!all) {
        if (cb.best) hits.push_back(cb.best);
        return hits;
    }
    // Box2D reports hits in no set order. The stable sort keeps equal fractions in the order
    // found, so what the ray starts inside stays in front.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.fraction < b.fraction; });
    return hits;
}

} // namespace

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t mask, bool triggers) {
    auto hits = Cast(origin, direction, distance, mask, triggers, false);
    // The empty hit converts to false.
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance, uint32_t mask,
                                                bool triggers) {
    return Cast(origin, direction, distance, mask, triggers, true);
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, uint32_t mask, bool triggers) {
    PhysicsWorld* w = ReadyWorld();
    if (!w) return nullptr;
    auto found = PointQuery(*w, point, mask, triggers, true);
    return found.empty() ? nullptr : found.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point, uint32_t mask, bool triggers) {
    PhysicsWorld* w = ReadyWorld();
    return w ? PointQuery(*w, point, mask, triggers, false) : std::vector<Collider2D*>{};
}

namespace {
// A negative radius counts as 0, which leaves a point.
b2CircleShape CircleShape(Vec2 center, float radius) {
    b2CircleShape s;
    s.m_p = ToB2(center);
    s.m_radius = std::max(radius, 0.0f);
    return s;
}
// Half extents are kept at 0.0001 or more, as a flat box is no valid polygon: size (2, 0) gives
// halves (1, 0.0001). Negative sizes count by their magnitude.
b2PolygonShape BoxShape(Vec2 center, Vec2 size, float angle) {
    b2PolygonShape s;
    s.SetAsBox(std::max(std::fabs(size.x) * 0.5f, 1e-4f), std::max(std::fabs(size.y) * 0.5f, 1e-4f),
               ToB2(center), angle * physics_detail::kDegToRad);
    return s;
}
} // namespace

Collider2D* Physics2D::OverlapCircle(Vec2 center, float radius, uint32_t mask, bool triggers) {
    auto found = OverlapShape(CircleShape(center, radius), mask, triggers, true);
    return found.empty() ? nullptr : found.front();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 center, float radius, uint32_t mask,
                                                     bool triggers) {
    return OverlapShape(CircleShape(center, radius), mask, triggers, false);
}

Collider2D* Physics2D::OverlapBox(Vec2 center, Vec2 size, float angle, uint32_t mask, bool triggers) {
    auto found = OverlapShape(BoxShape(center, size, angle), mask, triggers, true);
    return found.empty() ? nullptr : found.front();
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vec2 center, Vec2 size, float angle, uint32_t mask,
                                                  bool triggers) {
    return OverlapShape(BoxShape(center, size, angle), mask, triggers, false);
}

} // namespace engine
