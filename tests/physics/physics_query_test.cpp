/*
 * Checks ray, point, circle and box queries against one small scene, comparing the objects found
 * by name. The fixture builds the scene anew for each test and no test steps the engine, so
 * queries must see colliders as soon as they are made, disabled or destroyed. A separate test
 * sweeps a grid of points to compare two ways of asking a box whether it holds a point.
 */
#include <algorithm>
#include <set>

#include "tests/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

// A set, because the overlap tests care about which objects were met and not in what order.
std::set<std::string> Names(const std::vector<Collider2D*>& found) {
    std::set<std::string> out;
    for (Collider2D* c : found)
        out.insert(c->gameObject()->name());
    return out;
}

class QueryTest : public PhysicsTest {
  protected:
    // A row of blocks at x = 1..5 on alternating layers 8 and 9, a trigger at x = 3 above them
    // and a dynamic ball; made just now, queried before any step.
    QueryTest() {
        // Blocks are one unit wide, so b1 spans x 0.5 to 1.5 and neighbours share an edge. Odd
        // ones are on layer 8, even ones on 9.
        for (int x = 1; x <= 5; ++x)
            Block(fmt::format("b{}", x), {float(x), 0}, x % 2 ? 8 : 9);
        // Spans x 2.75 to 3.25 and y -1.25 to 1.75, so it overlaps b3 and sticks out above and
        // below it.
        Block("gate", {3, 0.25f}, 8, true)->GetComponent<BoxCollider2D>()->SetSize({0.5f, 3});
        ball = GameObject::Create("ball");
        ball->SetPosition({8, 0});
        ball->SetLayer(12);
        ball->AddComponent<Rigidbody2D>()->SetGravityScale(0);
        // Spans x 7.5 to 8.5, leaving a clear stretch after b5 ends at 5.5.
        ball->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
    }
    GameObject* ball = nullptr;
};

TEST_F(QueryTest, RaycastAllReportsHitsNearestFirstWithinTheMask) {
    struct Case {
        uint32_t mask;
        bool triggers;
        std::vector<std::string> order;
    };
    const uint32_t all = Physics2D::kAllLayers;
    // A mask has one bit per layer: 1u << 9 leaves b2 and b4, and no object is on layer 3. The
    // gate shares layer 8 with the odd blocks, so in the fourth case only the trigger flag keeps
    // it out.
    for (const Case& c :
         {Case{all, true, {"b1", "b2", "b3", "gate", "b4", "b5", "ball"}},
          Case{all, false, {"b1", "b2", "b3", "b4", "b5", "ball"}}, Case{1u << 9, true, {"b2", "b4"}},
          Case{1u << 8 | 1u << 12, false, {"b1", "b3", "b5", "ball"}}, Case{1u << 3, true, {}}}) {
        SCOPED_TRACE(c.mask);
        auto hits = Physics2D::RaycastAll({0, 0}, {1, 0}, 20, c.mask, c.triggers);
        std::vector<std::string> names;
        for (auto& h : hits)
            names.push_back(h.collider->gameObject()->name());
        // The trigger and b3 begin at almost the same distance; order them by distance, not name.
        EXPECT_TRUE(std::is_sorted(hits.begin(), hits.end(),
                                   [](auto& a, auto& b) { return a.distance < b.distance; }));
        std::vector<std::string> want = c.order;
        // With the gate in the list only membership is compared, since the distance check above
        // covers the order; without it the names must match in exact order.
        if (std::find(want.begin(), want.end(), "gate") != want.end()) {
            EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
                      std::set<std::string>(want.begin(), want.end()));
        } else {
            EXPECT_EQ(names, want);
        }
    }
    auto hits = Physics2D::RaycastAll({0, 0}, {1, 0}, 20);
    ASSERT_FALSE(hits.empty());
    // The left face of b1 is at x 0.5. The fraction is the distance over the ray's length, 0.5 /
    // 20 = 0.025, and the normal points back towards the origin.
    EXPECT_NEAR(hits[0].distance, 0.5f, 1e-4f);
    EXPECT_NEAR(hits[0].fraction, 0.5f / 20, 1e-5f);
    EXPECT_NEAR(hits[0].point.x, 0.5f, 1e-4f);
    EXPECT_NEAR(hits[0].normal.x, -1.0f, 1e-4f);
    EXPECT_EQ(hits.back().collider->gameObject(), ball);
    EXPECT_NEAR(hits.back().distance, 7.5f, 1e-3f);
    // A short ray stops short.
    EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {1, 0}, 2.4f).size(), 2u);
}

TEST_F(QueryTest, RaycastFindsTheNearestAndWhatItStartsIn) {
    // The mask passes over b1, so the first hit is b2, whose left face is at 1.5.
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0}, 20, 1u << 9);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.gameObject()->name(), "b2");
    EXPECT_NEAR(hit.distance, 1.5f, 1e-4f);

    // Straight down onto the trigger gate's top, or through it to the block when triggers are off.
    hit = Physics2D::Raycast({3, 5}, {0, -1}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.gameObject()->name(), "gate");
    // The gate's centre at 0.25 plus half its height of 3 gives 1.75.
    EXPECT_NEAR(hit.point.y, 1.75f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    hit = Physics2D::Raycast({3, 5}, {0, -1}, 10, Physics2D::kAllLayers, false);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.gameObject()->name(), "b3");
    // From y 5 down to the top of b3 at 0.5.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    // The ray ends at y 2, above the gate's top.
    EXPECT_FALSE(Physics2D::Raycast({3, 5}, {0, -1}, 3.0f)); // too short

    // Starting inside a block reports it first, at distance 0.
    hit = Physics2D::Raycast({2, 0}, {1, 0}, 5, 1u << 9);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.gameObject()->name(), "b2");
    EXPECT_EQ(hit.distance, 0.0f);
    // The block the ray starts in doesn't end the search: b4 follows it in the list.
    auto all = Physics2D::RaycastAll({2, 0}, {1, 0}, 5, 1u << 9);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].gameObject()->name(), "b4");
    // A ray with no direction finds what lies at its origin.
    hit = Physics2D::Raycast({4.2f, 0.3f}, {0, 0}, 20);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.gameObject()->name(), "b4");
    // The same x as before, but y 3 is above every shape in the scene.
    EXPECT_FALSE(Physics2D::Raycast({4.2f, 3}, {0, 0}, 20));
}

TEST_F(QueryTest, OverlapQueriesFindShapesTheyMeet) {
    struct Case {
        const char* what;
        // Filled while the table is built, so all these queries have run before the first
        // comparison.
        std::vector<Collider2D*> found;
        std::set<std::string> want;
    };
    const uint32_t all = Physics2D::kAllLayers;
    // Several cases sit just either side of an edge. The circle of radius 0.5 at y 0.9 reaches
    // down to 0.4, below the block tops at 0.5; at y 1.1 it stops at 0.6. The blast reaches left
    // to x 3, touching b3 and the gate but not b2, which ends at 2.5. The long box covers x 1.7 to
    // 3.3; turned by 90 degrees it covers 2.4 to 2.6 and no longer meets the gate, which starts at
    // 2.75.
    const Case cases[] = {
        {"point in a block", Physics2D::OverlapPointAll({1.2f, -0.3f}), {"b1"}},
        {"point in block and trigger", Physics2D::OverlapPointAll({3.1f, 0.1f}), {"b3", "gate"}},
        {"point, triggers off", Physics2D::OverlapPointAll({3.1f, 0.1f}, all, false), {"b3"}},
        {"point in the ball", Physics2D::OverlapPointAll({8.3f, 0.3f}), {"ball"}},
        {"point between", Physics2D::OverlapPointAll({6.7f, 0}), {}},
        {"circle over two blocks", Physics2D::OverlapCircleAll({1.5f, 0.9f}, 0.5f), {"b1", "b2"}},
        {"circle short of them", Physics2D::OverlapCircleAll({1.5f, 1.1f}, 0.5f), {}},
        {"circle of a blast", Physics2D::OverlapCircleAll({5, 0}, 2.0f), {"b3", "b4", "b5", "gate"}},
        {"circle by mask", Physics2D::OverlapCircleAll({5, 0}, 2.0f, 1u << 9), {"b4"}},
        {"circle reaching the ball", Physics2D::OverlapCircleAll({6.4f, 0}, 1.2f), {"b5", "ball"}},
        {"box on a block", Physics2D::OverlapBoxAll({2, 0.9f}, {0.8f, 1}, 0), {"b2"}},
        {"box above it", Physics2D::OverlapBoxAll({2, 1.2f}, {0.8f, 1}, 0), {}},
        {"long box", Physics2D::OverlapBoxAll({2.5f, 0}, {1.6f, 0.2f}, 0), {"b2", "b3", "gate"}},
        {"long box stood up", Physics2D::OverlapBoxAll({2.5f, 0}, {1.6f, 0.2f}, 90), {"b2", "b3"}},
        {"attack box by mask", Physics2D::OverlapBoxAll({7.6f, 0}, {1, 1}, 0, 1u << 12), {"ball"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Names(c.found), c.want) << c.what;

    EXPECT_EQ(Physics2D::OverlapPoint({8, 0})->gameObject(), ball);
    EXPECT_EQ(Physics2D::OverlapPoint({8, 0}, 1u << 8), nullptr);
    // b4 is the only collider on layer 9 in range, so the single answer can't depend on search
    // order.
    Collider2D* one = Physics2D::OverlapCircle({5, 0}, 2.0f, 1u << 9);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->gameObject()->name(), "b4");
    EXPECT_EQ(Physics2D::OverlapBox({2, 1.2f}, {0.8f, 1}, 0), nullptr);

    // The collider's own test and bounds agree with its shape.
    auto* gate = Physics2D::OverlapPoint({3, 1.7f});
    ASSERT_NE(gate, nullptr);
    EXPECT_TRUE(gate->OverlapPoint({3.2f, -1.2f}));
    EXPECT_FALSE(gate->OverlapPoint({3.3f, 0}));
    // Half the height of 3 below the centre at 0.25, and in x half the width of 0.5 to the right
    // of 3.
    EXPECT_NEAR(gate->bounds().min().y, -1.25f, 1e-5f);
    EXPECT_NEAR(gate->bounds().max().x, 3.25f, 1e-5f);
}

// A box asked at the pose its object's transform gives answers as the box that reads the transform
// itself: offsets, sizes, turns, mirrored and stretched scales, under a moved, turned, scaled parent.
TEST_F(QueryTest, ABoxAskedAtItsPoseAnswersAsOneReadingItsTransform) {
    struct Case {
        Vec2 offset, size;
        float rotation;
        Vec3 scale;
        bool parented;
    };
    const Case cases[] = {
        {{0, 0}, {1, 1}, 0, {1, 1, 1}, false},       {{0.5f, -0.25f}, {2, 0.5f}, 0, {1, 1, 1}, false},
        {{0.3f, 0.1f}, {1, 3}, 30, {1, 1, 1}, false}, {{0, 0.5f}, {1, 1}, 90, {-1, 2, 1}, false},
        {{0.2f, 0}, {1.5f, 1}, -45, {0.5f, -3, 1}, true}, {{0, 0}, {1, 1}, 0, {1, 1, 1}, true},
    };
    GameObject* holder = GameObject::Create("holder");
    holder->SetLocalPosition({1.5f, -2, 0});
    holder->SetLocalRotation(20);
    // Unequal scales under a turned parent are the hard case, as the order in which scale and
    // rotation apply then changes the result.
    holder->SetLocalScale({2, 0.5f, 1});
    int inside = 0, outside = 0;
    for (const Case& c : cases) {
        GameObject* o = GameObject::Create("box", c.parented ? holder : nullptr);
        o->SetLocalPosition({0.7f, 0.4f, 0});
        o->SetLocalRotation(c.rotation);
        o->SetLocalScale(c.scale);
        auto* box = o->AddComponent<BoxCollider2D>();
        box->SetOffset(c.offset);
        box->SetSize(c.size);
        // The offset is carried through the transform here, so pose.point is the box's centre in
        // the world and ContainsPointAt gets it with the rotation and scale.
        GameObject::Pose pose = o->TransformPose(Vec3(c.offset));
        // 33 by 33 points for each case; steps of 0.25 are exact in floating point, so the sweep
        // doesn't drift.
        for (float x = -3; x <= 5; x += 0.25f)
            for (float y = -4; y <= 4; y += 0.25f) {
                bool in = box->ContainsPoint({x, y});
                ASSERT_EQ(box->ContainsPointAt({x, y}, pose.point.xy(), pose.rotation, pose.scale), in)
                    << "at " << x << ", " << y << " rotation " << c.rotation;
                ++(in ? inside : outside);
            }
        GameObject::Destroy(o);
    }
    // Two tests that both said no everywhere would agree at each point, so the sweep must have
    // landed many points on both sides.
    EXPECT_GT(inside, 100);
    EXPECT_GT(outside, 100);
}

TEST_F(QueryTest, DisabledAndDestroyedCollidersAreNotFound) {
    Collider2D* b1 = Physics2D::OverlapPoint({1, 0});
    ASSERT_NE(b1, nullptr);
    b1->SetEnabled(false);
    EXPECT_EQ(Physics2D::OverlapPoint({1, 0}), nullptr);
    b1->SetEnabled(true);
    // Enabling brings back the same collider, again with no step in between.
    EXPECT_EQ(Physics2D::OverlapPoint({1, 0}), b1);
    GameObject::Destroy(b1->gameObject()); // gone at the end of the frame, unseen already
    EXPECT_EQ(Physics2D::OverlapPoint({1, 0}), nullptr);
    // A ray of 1.6 would meet b1 at 0.5 and b2 at 1.5; with b1 destroyed, b2 is left.
    EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {1, 0}, 1.6f).size(), 1u);
}

} // namespace
} // namespace physics_test
