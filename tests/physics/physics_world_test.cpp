#include <cmath>
#include <random>

#include <box2d/box2d.h>

#include "engine/assets/ObjectTemplate.h"
#include "engine/physics/InternalEdgeMap.h"
#include "tests/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

TEST_F(PhysicsTest, BoxFallsAndRestsOnABlockWithAnUpwardNormal) {
    GameObject* ground = Block("ground", {0, 0});
    GameObject* box = Box("box", {0, 3});
    auto* boxLog = box->AddComponent<ContactRecorder>();
    auto* groundLog = ground->AddComponent<ContactRecorder>();
    Steps(100);

    EXPECT_NEAR(box->position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(box->position().y, 1.0f, 0.03f); // resting on the block's top at 0.5
    EXPECT_NEAR(box->GetComponent<Rigidbody2D>()->velocity().y, 0.0f, 0.05f);
    EXPECT_EQ(ground->GetComponent<Collider2D>()->attachedRigidbody(), nullptr);

    ASSERT_FALSE(boxLog->collisions.empty());
    EXPECT_EQ(boxLog->log.front(), "CEnter:ground");
    const Collision2D& last = boxLog->collisions.back();
    EXPECT_EQ(boxLog->log.back(), "CStay:ground");
    ASSERT_GE(last.contactCount, 1);
    for (const auto& p : last.contacts()) {
        EXPECT_NEAR(p.normal.x, 0.0f, 1e-3f);
        EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f); // from the ground towards the box
        EXPECT_NEAR(p.point.y, 0.5f, 0.03f);
    }
    EXPECT_EQ(last.gameObject, ground);
    EXPECT_EQ(last.rigidbody, nullptr);
    EXPECT_EQ(last.ownRigidbody, box->GetComponent<Rigidbody2D>());
    // The ground hears of the same contact with the normal the other way round.
    ASSERT_FALSE(groundLog->collisions.empty());
    ASSERT_GE(groundLog->collisions.back().contactCount, 1);
    EXPECT_NEAR(groundLog->collisions.back().points[0].normal.y, -1.0f, 1e-3f);
}

TEST_F(PhysicsTest, GravityIsASettingOfTheWorld) {
    EXPECT_EQ(world.gravity(), PhysicsWorld::kDefaultGravity);
    Physics2D::SetGravity({0, 0});
    EXPECT_EQ(Physics2D::gravity(), Vec2{});
    GameObject* box = Box("box", {0, 3});
    Steps(20);
    EXPECT_FLOAT_EQ(box->position().y, 3.0f);
    world.SetGravity({0, -10});
    Steps(50); // one second: about 5 units down
    EXPECT_NEAR(box->position().y, 3.0f - 5.0f, 0.2f);
}

TEST_F(PhysicsTest, TriggerReportsEnterStayExitInOrderToBothSides) {
    world.SetGravity({0, 0});
    GameObject* sensor = Block("sensor", {0, 0}, 8, true);
    auto* sensorLog = sensor->AddComponent<ContactRecorder>();
    GameObject* mover = Box("mover", {-3, 0}, {0.5f, 0.5f});
    mover->GetComponent<Rigidbody2D>()->SetVelocity({5, 0});
    auto* moverLog = mover->AddComponent<ContactRecorder>();
    Steps(60); // 6 units: through the sensor and out

    EXPECT_GT(mover->position().x, 2.0f); // a trigger does not stop anything
    EXPECT_EQ(moverLog->Folded(), (std::vector<std::string>{"Enter:sensor", "Stay:sensor", "Exit:sensor"}));
    EXPECT_EQ(sensorLog->Folded(), (std::vector<std::string>{"Enter:mover", "Stay:mover", "Exit:mover"}));
    // 0.75 + 0.75 units of overlap at 0.1 units per step: about 15 steps touching.
    EXPECT_GE(moverLog->Count("Stay:sensor"), 10u);
    EXPECT_EQ(moverLog->Count("Enter:sensor"), 1u);
}

// Destroys what enters it, disables a third collider and makes a new falling box, all from
// inside its reaction.
class Crusher : public Component {
  public:
    GameObject* disableOnEnter = nullptr;
    GameObject* made = nullptr;
    void OnTriggerEnter2D(Collider2D* other) override {
        if (other->gameObject()->layer() != 9) return;
        GameObject::Destroy(other->gameObject());
        if (disableOnEnter) disableOnEnter->GetComponent<Collider2D>()->SetEnabled(false);
        if (!made) {
            made = GameObject::Create("made");
            made->SetPosition({10, 5});
            made->AddComponent<Rigidbody2D>();
            made->AddComponent<BoxCollider2D>();
        }
    }
};

TEST_F(PhysicsTest, ReactionsMayDestroyDisableAndCreateDuringDispatch) {
    GameObject* pit = Block("pit", {0, 0}, 8, true);
    auto* crusher = pit->AddComponent<Crusher>();
    auto* pitLog = pit->AddComponent<ContactRecorder>();
    GameObject* bystander = Box("bystander", {0.3f, 0.2f}, {0.4f, 0.4f});
    bystander->GetComponent<Rigidbody2D>()->SetGravityScale(0);
    crusher->disableOnEnter = bystander;
    Ref<GameObject> a = Box("a", {0, 1.2f}, {0.5f, 0.5f}, 9);
    Ref<GameObject> b = Box("b", {-0.2f, 1.2f}, {0.5f, 0.5f}, 9);
    Steps(30);

    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    ASSERT_NE(crusher->made, nullptr);
    EXPECT_LT(crusher->made->position().y, 5.0f); // the box made in a reaction is simulated
    // Everything that entered left again: by destruction or by its collider being disabled.
    for (const char* name : {"a", "b", "bystander"}) {
        EXPECT_EQ(pitLog->Count(std::string("Enter:") + name), 1u) << name;
        EXPECT_EQ(pitLog->Count(std::string("Exit:") + name), 1u) << name;
    }
    EXPECT_EQ(world.contactCount(), 0u);
}

TEST_F(PhysicsTest, IgnoredLayersPassThroughAndChangesApplyAtOnce) {
    struct Case {
        bool ignore;
        bool rests;
    };
    for (Case c : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(c.ignore);
        Physics2D::ResetLayerCollisionMatrix();
        Physics2D::IgnoreLayerCollision(8, 9, c.ignore);
        EXPECT_EQ(Physics2D::GetIgnoreLayerCollision(9, 8), c.ignore);
        GameObject* ground = Block("ground", {0, 0}, 8);
        GameObject* box = Box("box", {0, 2}, {1, 1}, 9);
        Steps(40);
        EXPECT_EQ(box->position().y > 0.9f, c.rests) << box->position().y;
        GameObject::Destroy(ground);
        GameObject::Destroy(box);
        Steps(1);
    }

    // A box resting on the block drops through once its layer is ignored, and a falling box is
    // caught again when the matrix lets it collide.
    Physics2D::ResetLayerCollisionMatrix();
    Physics2D::IgnoreLayerCollision(8, 10);
    Block("ground", {0, 0}, 8);
    Block("lower", {0, -4}, 8);
    GameObject* box = Box("box", {0, 2}, {1, 1}, 9);
    Steps(40);
    ASSERT_NEAR(box->position().y, 1.0f, 0.03f);
    box->SetLayer(10);
    Steps(20);
    EXPECT_LT(box->position().y, -1.0f);
    Physics2D::IgnoreLayerCollision(8, 10, false);
    Steps(40);
    EXPECT_NEAR(box->position().y, -3.0f, 0.05f);
}

TEST_F(PhysicsTest, ASolidBlockTurnedTriggerLetsTheBodyThrough) {
    GameObject* ground = Block("ground", {0, 0});
    GameObject* box = Box("box", {0, 2});
    auto* log = box->AddComponent<ContactRecorder>();
    Steps(40);
    ASSERT_NEAR(box->position().y, 1.0f, 0.03f);
    ground->GetComponent<Collider2D>()->SetIsTrigger(true);
    Steps(30);
    EXPECT_LT(box->position().y, -1.0f);
    EXPECT_EQ(log->Folded(), (std::vector<std::string>{"CEnter:ground", "CStay:ground", "CExit:ground",
                                                       "Enter:ground", "Stay:ground", "Exit:ground"}));
}

TEST_F(PhysicsTest, ABodyAtRestNoticesATriggerPlacedOnIt) {
    Block("ground", {0, 0});
    GameObject* box = Box("box", {0, 1.1f}, {0.8f, 1});
    auto* log = box->AddComponent<ContactRecorder>();
    Steps(60); // long enough for Box2D to put it to sleep
    ASSERT_FALSE(box->GetComponent<Rigidbody2D>()->IsAwake());
    Block("bed", {0, 1}, 14, true);
    Steps(2);
    EXPECT_EQ(log->Count("Enter:bed"), 1u);
}

TEST_F(PhysicsTest, TerrainSharesOneStaticBodyPerSixteenColumns) {
    Floor(0, 47);
    for (int x = 0; x < 48; ++x)
        Block(fmt::format("under{}", x), {float(x), -1});
    Box("walker", {3, 2});
    Steps(1);
    EXPECT_EQ(world.fixtureCount(), 97u);
    EXPECT_EQ(world.chunkBodyCount(), 3u);
    EXPECT_EQ(world.bodyCount(), 4u); // three chunks and the walker
}

TEST_F(PhysicsTest, AMovedStaticBlockTakesItsColliderAlong) {
    // A pooled block waits at its parking place and is moved to its cell when taken.
    GameObject* block = Block("pooled", {500, 500});
    Steps(1);
    ASSERT_EQ(Physics2D::OverlapPoint({500, 500}), block->GetComponent<Collider2D>());
    block->SetPosition({3, 0});
    Steps(1);
    EXPECT_EQ(Physics2D::OverlapPoint({500, 500}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({3, 0}), block->GetComponent<Collider2D>());
    EXPECT_EQ(world.chunkBodyCount(), 1u); // the parking chunk's body went with its last block

    // A box now lands on it there.
    GameObject* box = Box("box", {3, 2});
    Steps(40);
    EXPECT_NEAR(box->position().y, 1.0f, 0.03f);

    // Moving the parent moves the block; SyncTransform shows it to a query before any step.
    GameObject* parent = GameObject::Create("map");
    GameObject* child = Block("child", {0, 0});
    child->SetParent(parent, false);
    child->SetLocalPosition({1, 1});
    child->GetComponent<Collider2D>()->SyncTransform();
    EXPECT_NE(Physics2D::OverlapPoint({1, 1}), nullptr);
    parent->SetPosition({20, 0});
    Steps(1);
    EXPECT_EQ(Physics2D::OverlapPoint({21, 1}), child->GetComponent<Collider2D>());
    EXPECT_EQ(Physics2D::OverlapPoint({1, 1}), nullptr);

    // A block that has stood still for a while is found by the sweep when it moves.
    Steps(PhysicsWorld::kWatchSteps + 2);
    child->SetLocalPosition({2, 1});
    Steps(1);
    EXPECT_EQ(Physics2D::OverlapPoint({22, 1}), child->GetComponent<Collider2D>());
    child->SetLocalPosition({1, 1});
    child->GetComponent<Collider2D>()->SyncTransform();

    // Hidden blocks have no collider; shown again they are back.
    child->SetActive(false);
    EXPECT_EQ(Physics2D::OverlapPoint({21, 1}), nullptr);
    child->SetActive(true);
    EXPECT_EQ(Physics2D::OverlapPoint({21, 1}), child->GetComponent<Collider2D>());

    // Marked static, it leaves the sweep: whoever moves it says so. Hiding it clears the mark.
    auto* still = child->GetComponent<Collider2D>();
    still->SetStatic(true);
    Steps(PhysicsWorld::kWatchSteps + 2);
    child->SetLocalPosition({3, 1});
    Steps(5);
    EXPECT_EQ(Physics2D::OverlapPoint({21, 1}), still) << "a static collider is not swept";
    still->SyncTransform();
    EXPECT_EQ(Physics2D::OverlapPoint({23, 1}), still);
    child->SetActive(false);
    child->SetActive(true);
    EXPECT_FALSE(still->isStatic());
    Steps(PhysicsWorld::kWatchSteps + 2);
    child->SetLocalPosition({1, 1});
    Steps(1);
    EXPECT_EQ(Physics2D::OverlapPoint({21, 1}), still);
}

TEST_F(PhysicsTest, WalkerCrossesTiledGroundButStopsAtAWall) {
    Floor(-2, 40);
    Block("wall", {30, 1});
    GameObject* walker = Box("walker", {0, 1.5f}, {0.8f, 1.8f});
    walker->GetComponent<Collider2D>()->SetFriction(0); // as creatures have: speed is theirs to set
    auto* rb = walker->GetComponent<Rigidbody2D>();
    for (float speed : {2.0f, 4.0f}) {
        SCOPED_TRACE(speed);
        walker->SetPosition({0, 1.45f});
        rb->SetVelocity({});
        Steps(10);
        for (int i = 0; i < 100; ++i) { // two seconds
            rb->SetVelocity({speed, rb->velocity().y});
            Steps(1);
        }
        EXPECT_NEAR(walker->position().x, speed * 2.0f, 0.1f); // no seam held it back
        EXPECT_NEAR(walker->position().y, 1.4f, 0.03f);
    }
    for (int i = 0; i < 300; ++i) {
        rb->SetVelocity({4, rb->velocity().y});
        Steps(1);
    }
    EXPECT_NEAR(walker->position().x, 30 - 0.5f - 0.4f, 0.03f); // against the wall block
}

TEST_F(PhysicsTest, ChildCollidersBelongToTheBodyAndReportToBothObjects) {
    world.SetGravity({0, 0});
    GameObject* player = Box("player", {0, 0}, {0.8f, 1.8f}, 10);
    auto* playerLog = player->AddComponent<ContactRecorder>();
    GameObject* reach = GameObject::Create("reach", player);
    reach->SetLayer(11);
    reach->SetLocalPosition({0, 0.5f});
    auto* reachCollider = reach->AddComponent<CircleCollider2D>();
    reachCollider->SetRadius(1.5f);
    reachCollider->SetIsTrigger(true);
    auto* reachLog = reach->AddComponent<ContactRecorder>();
    Physics2D::IgnoreLayerCollision(10, 9); // the body itself never meets pickups
    GameObject* pickup = Block("pickup", {1.5f, 0.5f}, 9);
    Steps(2);

    EXPECT_EQ(reachCollider->attachedRigidbody(), player->GetComponent<Rigidbody2D>());
    EXPECT_EQ(world.bodyCount(), 2u); // the player's body and one chunk
    EXPECT_EQ(reachLog->log.front(), "Enter:pickup");
    EXPECT_EQ(playerLog->log.front(), "Enter:pickup");
    // The child moves with the body.
    player->GetComponent<Rigidbody2D>()->SetVelocity({-10, 0});
    Steps(10);
    EXPECT_NEAR(reach->position().x, -2.0f, 0.05f);
    EXPECT_EQ(reachLog->log.back(), "Exit:pickup");
    EXPECT_EQ(playerLog->log.back(), "Exit:pickup");
    EXPECT_EQ(Physics2D::OverlapPoint({-2, 0.5f}, 1u << 11), reachCollider);
    (void)pickup;
}

TEST_F(PhysicsTest, KinematicBodiesMoveByTargetOrTransform) {
    GameObject* lift = GameObject::Create("lift");
    auto* rb = lift->AddComponent<Rigidbody2D>();
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    lift->AddComponent<BoxCollider2D>()->SetSize({2, 0.5f});
    rb->MovePosition({1, 1.5f});
    Steps(1);
    EXPECT_NEAR(lift->position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(lift->position().y, 1.5f, 1e-4f);
    EXPECT_EQ(rb->velocity(), Vec2{}); // the move lasts one step
    Steps(5);
    EXPECT_NEAR(lift->position().y, 1.5f, 1e-4f); // no gravity on kinematic bodies
    rb->MovePosition({30, 1.5f});                 // farther than a step may carry: a jump
    Steps(1);
    EXPECT_NEAR(lift->position().x, 30.0f, 1e-4f);

    lift->SetPosition({-4, 0}); // a teleport by the transform
    Steps(1);
    EXPECT_NEAR(rb->position().x, -4.0f, 1e-4f);
    EXPECT_EQ(Physics2D::OverlapPoint({-4, 0}), lift->GetComponent<Collider2D>());

    // Switching a body between kinematic and dynamic keeps it in the world.
    rb->SetBodyType(RigidbodyType2D::Dynamic);
    Steps(10);
    EXPECT_LT(lift->position().y, -0.1f);
}

TEST_F(PhysicsTest, TemplatesConfigureBodiesAndColliders) {
    auto t = ObjectTemplate::Parse("pickup", nlohmann::json::parse(R"({
        "name": "pickup", "position": [2, 3],
        "components": [
            {"type": "Rigidbody2D", "bodyType": "kinematic", "gravityScale": 0.5, "mass": 2,
             "freezeRotation": false, "collisionDetection": "Continuous"},
            {"type": "BoxCollider2D", "size": [0.5, 0.25], "offset": [0, 0.1], "isTrigger": true,
             "friction": 0.1, "bounciness": 0.2},
            {"type": "CircleCollider2D", "radius": 0.3, "density": 4}
        ]})"));
    ASSERT_TRUE(t);
    GameObject* o = t->Instantiate(nullptr);
    ASSERT_NE(o, nullptr);
    auto* rb = o->GetComponent<Rigidbody2D>();
    auto* box = o->GetComponent<BoxCollider2D>();
    auto* circle = o->GetComponent<CircleCollider2D>();
    ASSERT_TRUE(rb && box && circle);
    EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Kinematic);
    EXPECT_FLOAT_EQ(rb->gravityScale(), 0.5f);
    EXPECT_FALSE(rb->freezeRotation());
    EXPECT_EQ(rb->collisionDetection(), CollisionDetectionMode2D::Continuous);
    EXPECT_EQ(box->size(), (Vec2{0.5f, 0.25f}));
    EXPECT_TRUE(box->isTrigger());
    EXPECT_FLOAT_EQ(box->friction(), 0.1f);
    EXPECT_FLOAT_EQ(box->bounciness(), 0.2f);
    EXPECT_FLOAT_EQ(circle->radius(), 0.3f);
    EXPECT_FLOAT_EQ(circle->density(), 4.0f);
    Bounds2D b = box->bounds();
    EXPECT_NEAR(b.center.y, 3.1f, 1e-5f);
    EXPECT_NEAR(b.size.x, 0.5f, 1e-5f);
    rb->SetBodyType(RigidbodyType2D::Dynamic);
    Steps(1);
    EXPECT_NEAR(rb->mass(), 2.0f, 1e-4f); // the set mass, not the density's
    EXPECT_TRUE(o->GetComponent<Collider2D>()->isSimulated());
}

// A world build: thousands of shapes placed (and some replaced) in one go are paired and collide as
// usual, and a body asleep beside them is woken once, when the build ends.
TEST_F(PhysicsTest, ABulkBuildCollidesAsUsualAndWakesTheBodiesAtItsEnd) {
    GameObject* sleeper = Box("sleeper", {-20, 3});
    GameObject* faller = Box("faller", {5, 3});
    Steps(1);
    sleeper->GetComponent<Rigidbody2D>()->Sleep(); // hangs in the air until something wakes it
    {
        Physics2D::BulkPlacement bulk;
        std::vector<GameObject*> row;
        for (int x = -40; x < 40; ++x)
            for (int y = -30; y <= 0; ++y) row.push_back(Block("b", {static_cast<float>(x), static_cast<float>(y)}));
        // Taken away again before any step: the broad phase has to forget them.
        for (size_t i = 0; i < row.size(); i += 7)
            if (row[i]->position().y < -1) GameObject::Destroy(row[i]);
        Physics2D::OverlapPoint({0, 0}); // places everything now, inside the build
        EXPECT_FALSE(sleeper->GetComponent<Rigidbody2D>()->IsAwake()) << "not woken shape by shape";
    }
    EXPECT_TRUE(sleeper->GetComponent<Rigidbody2D>()->IsAwake());
    Steps(100);
    EXPECT_NEAR(faller->position().y, 1.0f, 0.05f); // landed on the built ground's top at 0.5
    EXPECT_NEAR(sleeper->position().y, 1.0f, 0.05f);
}

// A terrain box's fixture stands where its transform puts it, whatever its parents do (under parents
// that change nothing, placing it skips their part).
TEST_F(PhysicsTest, ATerrainBoxIsPlacedWhereItsTransformPutsItUnderAnyParents) {
    struct Parent {
        Vec3 position;
        float rotation;
        Vec3 scale;
    };
    const std::vector<std::pair<const char*, std::vector<Parent>>> chains = {
        {"at the origin", {{{0, 0, 0}, 0, {1, 1, 1}}, {{0, 0, 0}, 0, {1, 1, 1}}}},
        {"at a negative zero", {{{-0.0f, -0.0f, 0}, 0, {1, 1, 1}}}},
        {"moved", {{{0, 0, 0}, 0, {1, 1, 1}}, {{20.5f, -3, 0}, 0, {1, 1, 1}}}},
        {"turned", {{{4, 1, 0}, 30, {1, 1, 1}}}},
        {"scaled", {{{0, 0, 0}, 0, {2, -1, 1}}, {{1, 1, 0}, 0, {1, 1, 1}}}},
    };
    int k = 0;
    for (const auto& [name, chain] : chains) {
        SCOPED_TRACE(name);
        GameObject* parent = nullptr;
        for (const Parent& p : chain) {
            parent = GameObject::Create(fmt::format("p{}", k), parent);
            parent->SetLocalPosition(p.position);
            parent->SetLocalRotation(p.rotation);
            parent->SetLocalScale(p.scale);
        }
        for (float turn : {0.0f, 90.0f, 15.0f}) {
            GameObject* o = GameObject::Create(fmt::format("box{}", k++), parent);
            o->SetLocalPosition({1.5f, -2, 0});
            o->SetLocalRotation(turn);
            auto* box = o->AddComponent<BoxCollider2D>();
            box->SetSize({2, 1});
            box->SetOffset({0.25f, -0.5f});
            box->SyncTransform();
            const b2Fixture* fixture = nullptr;
            for (b2Body* b = world.box2d().GetBodyList(); b && !fixture; b = b->GetNext())
                for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
                    if (f->GetUserData().pointer == reinterpret_cast<uintptr_t>(box)) fixture = f;
            ASSERT_NE(fixture, nullptr);
            b2AABB aabb;
            fixture->GetShape()->ComputeAABB(&aabb, fixture->GetBody()->GetTransform(), 0);
            Bounds2D want = box->bounds();
            constexpr float skin = b2_polygonRadius + 1e-4f;
            EXPECT_NEAR(aabb.lowerBound.x, want.min().x, skin);
            EXPECT_NEAR(aabb.lowerBound.y, want.min().y, skin);
            EXPECT_NEAR(aabb.upperBound.x, want.max().x, skin);
            EXPECT_NEAR(aabb.upperBound.y, want.max().y, skin);
            EXPECT_TRUE(box->OverlapPoint(want.center));
        }
    }
}

// A world of 1200 blocks built and cleared again: its broad phase has given back most of its nodes.
// The blocks stand as on a chequerboard, so none is buried and each had its proxy.
class RenewTest : public PhysicsTest {
  protected:
    void BuildAndClearBigWorld() {
        std::vector<GameObject*> blocks;
        {
            Physics2D::BulkPlacement bulk;
            for (int x = 0; x < 80; ++x)
                for (int y = 0; y < 30; ++y)
                    if ((x + y) % 2 == 0) blocks.push_back(Block("big", {300.0f + float(x), -100.0f + float(y)}));
        }
        Steps(1);
        for (GameObject* b : blocks)
            GameObject::Destroy(b);
        Steps(1);
    }

    struct Flight {
        long long renewed = 0;
        std::vector<float> motion; // of the bodies in free flight, step by step
        std::vector<std::string> landerLog;
        float landerY = 0;
        bool ledgeSeen = false, groundSeen = false, sleptThroughBuild = false;
    };
    // Bodies of every kind in the air, one asleep and one pushed by a force given just before, then
    // a build of a strip of ground under a falling box.
    Flight Fly() {
        Flight out;
        world.SetGravity({0.5f, -12});
        GameObject* ledge = Block("ledge", {-60, 0}); // terrain kept through the build
        GameObject* pushed = Box("pushed", {-30, 10});
        auto* pushedBody = pushed->GetComponent<Rigidbody2D>();
        pushedBody->SetUseAutoMass(false);
        pushedBody->SetMass(2.5f);
        GameObject* spinner = Box("spinner", {-25, 10});
        auto* spinnerBody = spinner->GetComponent<Rigidbody2D>();
        spinnerBody->SetFreezeRotation(false);
        spinnerBody->SetLinearDrag(0.3f);
        GameObject* arm = GameObject::Create("arm", spinner); // off the centre: the mass is too
        arm->SetLocalPosition({0.7f, 0.2f, 0});
        arm->AddComponent<BoxCollider2D>()->SetSize({0.5f, 0.3f});
        GameObject* sensor = GameObject::Create("sensor", spinner);
        sensor->AddComponent<CircleCollider2D>()->SetIsTrigger(true);
        GameObject* sleeper = Box("sleeper", {-20, 10});
        GameObject* glider = Box("glider", {-15, 10});
        auto* gliderBody = glider->GetComponent<Rigidbody2D>();
        gliderBody->SetBodyType(RigidbodyType2D::Kinematic);
        GameObject* lander = Box("lander", {100, 3});
        auto* landerLog = lander->AddComponent<ContactRecorder>();
        Steps(1);
        spinnerBody->SetVelocity({1, 2});
        spinnerBody->SetAngularVelocity(90);
        gliderBody->SetVelocity({2, 0.5f});
        sleeper->GetComponent<Rigidbody2D>()->Sleep();
        pushedBody->AddForce({300, 50});
        pushedBody->AddForce({-20, 10});

        long long before = world.renewCount();
        std::vector<GameObject*> ground;
        {
            Physics2D::BulkPlacement bulk;
            for (int x = 95; x <= 105; ++x)
                ground.push_back(Block("ground", {float(x), 0}));
            out.ledgeSeen = Physics2D::OverlapPoint({-60, 0}) != nullptr;
            out.groundSeen = Physics2D::OverlapPoint({100, 0}) != nullptr;
            out.sleptThroughBuild = !sleeper->GetComponent<Rigidbody2D>()->IsAwake();
        }
        out.renewed = world.renewCount() - before;
        for (int i = 0; i < 40; ++i) {
            Steps(1);
            for (GameObject* o : {pushed, spinner, sleeper, glider}) {
                auto* rb = o->GetComponent<Rigidbody2D>();
                Vec2 p = rb->position(), v = rb->velocity();
                out.motion.insert(out.motion.end(), {p.x, p.y, rb->rotation(), v.x, v.y, rb->angularVelocity(),
                                                     rb->IsAwake() ? 1.0f : 0.0f});
            }
        }
        out.landerLog = landerLog->Folded();
        out.landerY = lander->position().y;
        for (GameObject* o : {ledge, pushed, spinner, sleeper, glider, lander})
            GameObject::Destroy(o);
        for (GameObject* o : ground)
            GameObject::Destroy(o);
        Steps(1);
        return out;
    }
};

// A build into a world cleared of a big one runs in a new Box2D world holding the same bodies: they
// fly on exactly as they would have (shapes, mass, motion, sleep, the force given before the build),
// queries and contacts work on old and new shapes alike.
TEST_F(RenewTest, ABuildIntoAClearedWorldGetsANewBox2DWorldAndEverythingGoesOnAsBefore) {
    Flight kept = Fly();
    EXPECT_EQ(kept.renewed, 0);
    BuildAndClearBigWorld();
    Flight renewed = Fly();
    EXPECT_EQ(renewed.renewed, 1);
    EXPECT_EQ(world.gravity(), (Vec2{0.5f, -12}));
    ASSERT_EQ(kept.motion.size(), renewed.motion.size());
    for (size_t i = 0; i < kept.motion.size(); ++i)
        ASSERT_EQ(kept.motion[i], renewed.motion[i]) << "value " << i % 7 << " of body " << i / 7 % 4
                                                     << " after step " << i / 28 + 1;
    for (const Flight* f : {&kept, &renewed}) {
        EXPECT_TRUE(f->ledgeSeen);
        EXPECT_TRUE(f->groundSeen);
        EXPECT_TRUE(f->sleptThroughBuild); // woken by the build's end, as every body
        EXPECT_NEAR(f->landerY, 1.0f, 0.05f);
        ASSERT_FALSE(f->landerLog.empty());
        EXPECT_EQ(f->landerLog.front(), "CEnter:ground");
    }
    EXPECT_EQ(kept.landerLog, renewed.landerLog);
}

// A contact would not survive a new Box2D world: while one lasts, the world is kept.
TEST_F(RenewTest, AWorldWithAContactIsKept) {
    BuildAndClearBigWorld();
    Block("rock", {0, 0});
    GameObject* box = Box("box", {0, 1});
    auto* log = box->AddComponent<ContactRecorder>();
    Steps(20);
    ASSERT_EQ(log->Folded(), (std::vector<std::string>{"CEnter:rock", "CStay:rock"}));
    {
        Physics2D::BulkPlacement bulk;
        for (int x = 10; x < 20; ++x)
            Block("ground", {float(x), 0});
    }
    Steps(5);
    EXPECT_EQ(world.renewCount(), 0);
    EXPECT_EQ(log->Folded(), (std::vector<std::string>{"CEnter:rock", "CStay:rock"}));
}

} // namespace
} // namespace physics_test

namespace {

// The sides of terrain boxes, as they come and go: several boxes on one line and cell (more than are
// kept inline), removed in any order, leave exactly the sides of the boxes still there.
TEST(InternalEdgeMapTest, SidesFollowTheBoxesAddedAndRemovedInAnyOrder) {
    using engine::physics_detail::InternalEdgeMap;
    InternalEdgeMap map;
    // Four unit boxes whose tops all lie on y = 1 around x = 0: two overlap exactly, so one line
    // and cell carries more spans than are kept inline.
    const engine::Rect boxes[] = {{-0.5f, 0, 1, 1}, {-0.5f, 0, 1, 1}, {0.5f, 0, 1, 1}, {-1.5f, 0, 1, 1}};
    for (const engine::Rect& r : boxes) map.Add(r);
    EXPECT_EQ(map.size(), 4u);
    struct Probe {
        InternalEdgeMap::Side side;
        float line, t;
    };
    auto covered = [&](Probe p) { return map.Covered(p.side, p.line, p.t); };
    EXPECT_TRUE(covered({InternalEdgeMap::Top, 1, 0}));
    EXPECT_TRUE(covered({InternalEdgeMap::Top, 1, 1.2f}));
    EXPECT_TRUE(covered({InternalEdgeMap::Right, 0.5f, 0.5f}));
    EXPECT_FALSE(covered({InternalEdgeMap::Top, 1, 1.6f}));  // past the last box and its tolerance
    EXPECT_FALSE(covered({InternalEdgeMap::Top, 2, 0}));     // no box reaches that high

    map.Remove(boxes[0]); // its twin still stands
    EXPECT_TRUE(covered({InternalEdgeMap::Top, 1, 0}));
    map.Remove(boxes[3]);
    map.Remove(boxes[1]);
    EXPECT_FALSE(covered({InternalEdgeMap::Top, 1, 0}));
    EXPECT_FALSE(covered({InternalEdgeMap::Right, 0.5f, 0.5f})); // both boxes at x = 0 are gone
    EXPECT_TRUE(covered({InternalEdgeMap::Left, 0.5f, 0.5f})); // the box at x = 1 stays
    EXPECT_TRUE(covered({InternalEdgeMap::Top, 1, 1}));
    map.Remove(boxes[2]);
    EXPECT_FALSE(covered({InternalEdgeMap::Left, 0.5f, 0.5f}));
    EXPECT_EQ(map.size(), 0u);
}

// The same answers as a plain search of every box, whichever way a box is kept: unit blocks on whole
// cells (counted per cell), boxes off the cells, of other sizes, and one too far out to count by cell;
// lines probed exactly, just within and just past the quantization, points along them at random.
TEST(InternalEdgeMapTest, AnswersAsASearchOfEveryBoxWouldWhateverTheBoxes) {
    using engine::physics_detail::InternalEdgeMap;
    using S = InternalEdgeMap::Side;
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> cell(-6, 6);
    std::vector<engine::Rect> boxes;
    for (int i = 0; i < 60; ++i) {
        float x = static_cast<float>(cell(rng)), y = static_cast<float>(cell(rng));
        switch (i % 5) {
        case 0: case 1: boxes.push_back({x - 0.5f, y - 0.5f, 1, 1}); break; // a block in its cell
        case 2: boxes.push_back({x - 0.25f, y - 0.5f, 1, 1}); break;        // off the cells
        case 3: boxes.push_back({x - 0.5f, y - 0.5f, 2, 1}); break;         // two wide
        default: boxes.push_back({x - 0.5f, y - 0.5f, 0.5f, 0.5f}); break;
        }
    }
    boxes.push_back({3000 - 0.5f, 6000 - 0.5f, 1, 1}); // the cells would be too many
    boxes.push_back(boxes[0]); // twice in one cell

    struct SideOf {
        S side;
        float line, lo, hi;
    };
    auto sides = [](const engine::Rect& r) {
        return std::vector<SideOf>{{S::Left, r.x, r.y, r.y + r.h}, {S::Right, r.x + r.w, r.y, r.y + r.h},
                                   {S::Bottom, r.y, r.x, r.x + r.w}, {S::Top, r.y + r.h, r.x, r.x + r.w}};
    };
    auto expected = [&](const std::vector<engine::Rect>& standing, S side, float line, float t) {
        for (const engine::Rect& r : standing)
            for (const SideOf& s : sides(r))
                if (s.side == side && std::lround(s.line * 1024.0f) == std::lround(line * 1024.0f) &&
                    t >= s.lo - InternalEdgeMap::kTolerance && t <= s.hi + InternalEdgeMap::kTolerance)
                    return true;
        return false;
    };
    auto check = [&](const InternalEdgeMap& map, const std::vector<engine::Rect>& standing) {
        std::uniform_real_distribution<float> along(-0.7f, 0.7f);
        int mismatches = 0, hits = 0;
        for (const engine::Rect& r : boxes)
            for (const SideOf& s : sides(r))
                for (float dl : {0.0f, 0.0004f, -0.0004f, 0.0006f, 0.3f})
                    for (int k = 0; k < 6; ++k) {
                        float t = (k < 2 ? (k ? s.lo : s.hi) : (s.lo + s.hi) * 0.5f) + (k < 2 ? 0.0f : along(rng));
                        if (k == 2) t = s.hi + InternalEdgeMap::kTolerance * 0.9f;
                        if (k == 3) t = s.lo - InternalEdgeMap::kTolerance * 1.1f;
                        bool want = expected(standing, s.side, s.line + dl, t);
                        hits += want ? 1 : 0;
                        mismatches += map.Covered(s.side, s.line + dl, t) != want ? 1 : 0;
                    }
        EXPECT_GT(hits, 100);
        return mismatches;
    };
    InternalEdgeMap map;
    for (const engine::Rect& r : boxes) map.Add(r);
    EXPECT_EQ(map.size(), boxes.size());
    EXPECT_EQ(check(map, boxes), 0);

    // Half of them taken away, in another order.
    std::vector<engine::Rect> standing = boxes;
    std::shuffle(standing.begin(), standing.end(), rng);
    for (size_t i = 0; i < boxes.size() / 2; ++i) {
        map.Remove(standing.back());
        standing.pop_back();
    }
    EXPECT_EQ(map.size(), standing.size());
    EXPECT_EQ(check(map, standing), 0);
}

} // namespace
