// Buried terrain blocks of a build stay out of the broad phase: queries still find them exactly as
// they find live shapes, a block that goes brings its buried neighbours into the broad phase, and
// bodies over such ground move as over ground whose every block has its proxy.
#include <cmath>
#include <functional>
#include <set>

#include "engine/core/Scene.h"
#include "engine/physics/TerrainCells.h"
#include "physics/PhysicsFixture.h"

namespace physics_test {
namespace {

class DormantTest : public PhysicsTest {
  protected:
    static std::string CellName(int x, int y) { return fmt::format("b{}_{}", x, y); }

    // Solid ground from column x0 to x1 and row y0 up to y1, built in one go, bar the cells listed.
    std::vector<GameObject*> Ground(int x0, int x1, int y0, int y1, const std::set<std::pair<int, int>>& holes = {}) {
        std::vector<GameObject*> made;
        Physics2D::BulkPlacement bulk;
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y)
                if (!holes.count({x, y})) made.push_back(Block(CellName(x, y), {float(x), float(y)}));
        return made;
    }
    void Clear() {
        auto everything = Scene::Current()->root()->children(); // a copy: destroying changes the list
        for (const auto& o : everything)
            GameObject::Destroy(o.get());
        Steps(1);
    }
};

std::string Name(const Collider2D* c) {
    return c && c->gameObject() ? c->gameObject()->name() : "-";
}

// What every query answers over a patch of ground, one line per query.
std::vector<std::string> AskEverything() {
    std::vector<std::string> out;
    auto names = [](std::vector<Collider2D*> found) {
        std::vector<std::string> n;
        for (Collider2D* c : found)
            n.push_back(Name(c));
        std::sort(n.begin(), n.end()); // the broad phase's order is not part of the answer
        return fmt::format("{}", fmt::join(n, ","));
    };
    auto one = [&](Collider2D* c, const std::vector<Collider2D*>& all) {
        // The single form answers one of what the ...All form finds, or nothing when that is empty.
        bool ok = c ? std::find(all.begin(), all.end(), c) != all.end() : all.empty();
        return ok ? "" : " single form disagrees";
    };
    struct Filter {
        uint32_t mask;
        bool triggers;
    };
    const Filter filters[] = {{Physics2D::kAllLayers, true}, {1u << 8, false}, {1u << 9, true}};
    for (const Filter& f : filters) {
        for (float x = -1.5f; x <= 9.5f; x += 0.5f)
            for (float y = -9.5f; y <= 1.5f; y += 0.5f) {
                auto all = Physics2D::OverlapPointAll({x, y}, f.mask, f.triggers);
                out.push_back(fmt::format("point {} {}: {}{}", x, y, names(all),
                                          one(Physics2D::OverlapPoint({x, y}, f.mask, f.triggers), all)));
            }
        for (float x = -1.0f; x <= 9.0f; x += 1.25f)
            for (float y = -9.0f; y <= 1.0f; y += 1.25f) {
                for (float r : {0.3f, 1.0f, 2.5f}) {
                    auto all = Physics2D::OverlapCircleAll({x, y}, r, f.mask, f.triggers);
                    out.push_back(fmt::format("circle {} {} {}: {}{}", x, y, r, names(all),
                                              one(Physics2D::OverlapCircle({x, y}, r, f.mask, f.triggers), all)));
                }
                for (auto [size, angle] : {std::pair{Vec2{0.5f, 0.5f}, 0.0f}, {Vec2{3, 1}, 0.0f}, {Vec2{3, 1}, 30.0f}}) {
                    auto all = Physics2D::OverlapBoxAll({x, y}, size, angle, f.mask, f.triggers);
                    out.push_back(fmt::format("box {} {} {}x{} {}: {}{}", x, y, size.x, size.y, angle, names(all),
                                              one(Physics2D::OverlapBox({x, y}, size, angle, f.mask, f.triggers), all)));
                }
            }
        // Rays from outside, from inside blocks, along seams, with no direction.
        const Vec2 dirs[] = {{1, 0}, {0, -1}, {-1, 0.3f}, {0.7f, 0.7f}, {-0.2f, -1}, {0, 0}};
        for (float x = -1.5f; x <= 9.5f; x += 1.0f)
            for (float y = -9.5f; y <= 1.5f; y += 1.5f)
                for (Vec2 d : dirs)
                    for (float length : {3.0f, 30.0f, Physics2D::kMaxRayDistance}) {
                        auto hits = Physics2D::RaycastAll({x, y}, d, length, f.mask, f.triggers);
                        std::string line = fmt::format("ray {} {} {} {} {}:", x, y, d.x, d.y, length);
                        // Nearest first; hits at the same distance in any order.
                        for (size_t i = 1; i < hits.size(); ++i)
                            if (hits[i].fraction < hits[i - 1].fraction) line += " not nearest first";
                        std::vector<std::string> seen;
                        for (const auto& h : hits)
                            seen.push_back(fmt::format(" {}@{}({},{})n({},{})", Name(h.collider), h.fraction,
                                                       h.point.x, h.point.y, h.normal.x, h.normal.y));
                        std::sort(seen.begin(), seen.end(), [&](const std::string& a, const std::string& b) {
                            auto frac = [](const std::string& s) { return std::stof(s.substr(s.find('@') + 1)); };
                            return frac(a) != frac(b) ? frac(a) < frac(b) : a < b;
                        });
                        for (const auto& s : seen)
                            line += s;
                        RaycastHit2D first = Physics2D::Raycast({x, y}, d, length, f.mask, f.triggers);
                        bool ok = first ? !hits.empty() && first.fraction == hits.front().fraction &&
                                              std::any_of(hits.begin(), hits.end(),
                                                          [&](const RaycastHit2D& h) {
                                                              return h.collider == first.collider &&
                                                                     h.fraction == first.fraction;
                                                          })
                                        : hits.empty();
                        out.push_back(line + (ok ? "" : " single ray disagrees"));
                    }
    }
    return out;
}

// Every query over a patch with holes, a trigger block, a block of another layer and a wide box
// answers the same with its buried blocks kept out of the broad phase as with all of them in it.
TEST_F(DormantTest, QueriesAnswerAsIfEveryBlockWereInTheBroadPhase) {
    std::vector<std::string> answers[2];
    size_t dormant[2] = {};
    for (int keep : {0, 1}) {
        SCOPED_TRACE(keep ? "buried blocks kept out" : "every block in the broad phase");
        world.SetBuriedTerrainDormant(keep == 1);
        {
            Physics2D::BulkPlacement bulk;
            for (int x = 0; x <= 8; ++x)
                for (int y = -8; y <= 0; ++y) {
                    if ((x == 3 && y == -3) || (x == 6 && y == -5) || (x == 5 && y == -1)) continue; // holes
                    int layer = x == 6 && y == -2 ? 9 : 8;
                    Block(CellName(x, y), {float(x), float(y)}, layer, x == 2 && y == -6);
                }
            // Half a cell off the grid, over two cells: never buried itself.
            GameObject* wide = Block("wide", {5.5f, -1});
            wide->GetComponent<BoxCollider2D>()->SetSize({2, 0.6f});
        }
        dormant[keep] = world.dormantCount();
        answers[keep] = AskEverything();
        Clear();
        EXPECT_EQ(world.chunkBodyCount(), 0u);
    }
    EXPECT_EQ(dormant[0], 0u);
    // The 49 inner cells less the three holes, the trigger, the block of the other layer and the
    // cells beside them (10, 4 and 3 more).
    EXPECT_EQ(dormant[1], 27u);
    ASSERT_EQ(answers[0].size(), answers[1].size());
    size_t differing = 0;
    for (size_t i = 0; i < answers[0].size(); ++i)
        if (answers[0][i] != answers[1][i] && ++differing <= 10)
            ADD_FAILURE() << "live:    " << answers[0][i] << "\ndormant: " << answers[1][i];
    EXPECT_EQ(differing, 0u);
    for (const auto& a : answers[1])
        if (a.find("disagrees") != std::string::npos || a.find("not nearest") != std::string::npos) {
            ADD_FAILURE() << a;
            break;
        }
}

// A block beside buried ones goes, in each way a block can stop being solid ground in its cell: the
// buried block under it is in the broad phase at once, so a box dropped into the hole lands on it
// (with its contact reactions) instead of falling through the ground. Also when it goes during a
// second build into the same world, and after a new Box2D world took over the buried blocks.
TEST_F(DormantTest, ABlockThatGoesBringsTheBuriedBlocksBesideItIntoTheBroadPhase) {
    using Break = std::function<void(GameObject*)>;
    const std::vector<std::pair<const char*, Break>> ways = {
        {"destroyed", [](GameObject* o) { GameObject::Destroy(o); }},
        {"collider disabled", [](GameObject* o) { o->GetComponent<Collider2D>()->SetEnabled(false); }},
        {"deactivated", [](GameObject* o) { o->SetActive(false); }},
        {"made a trigger", [](GameObject* o) { o->GetComponent<Collider2D>()->SetIsTrigger(true); }},
        {"moved away",
         [](GameObject* o) {
             o->SetPosition({30, 10});
             o->GetComponent<Collider2D>()->SyncTransform();
         }},
        {"reshaped",
         [](GameObject* o) {
             auto* box = o->GetComponent<BoxCollider2D>();
             box->SetSize({0.1f, 1}); // a sliver along its cell's left side
             box->SetOffset({-0.45f, 0});
         }},
        // Noticed by the world's own look at its colliders, and passed through by the box.
        {"layer changed", [](GameObject* o) { o->SetLayer(9); }},
    };
    enum When { AfterBuild, DuringSecondBuild, AfterRenewal };
    for (When when : {AfterBuild, DuringSecondBuild, AfterRenewal})
        for (const auto& [how, breakIt] : ways) {
            SCOPED_TRACE(fmt::format("{}, {}", how,
                                     when == AfterBuild          ? "after the build"
                                     : when == DuringSecondBuild ? "during a second build"
                                                                 : "after a renewal"));
            Physics2D::IgnoreLayerCollision(9, 0);
            std::vector<GameObject*> ground = Ground(0, 6, -5, 0);
            ASSERT_GT(world.dormantCount(), 0u);
            GameObject* top = ground[3 * 6 + 5]; // column 3, row 0
            ASSERT_EQ(top->name(), CellName(3, 0));
            if (when == AfterRenewal) {
                long long renewals = world.renewCount();
                std::vector<GameObject*> big;
                {
                    Physics2D::BulkPlacement bulk;
                    for (int x = 0; x < 80; ++x)
                        for (int y = 0; y < 30; ++y)
                            if ((x + y) % 2 == 0) big.push_back(Block("big", {300.0f + float(x), -100.0f + float(y)}));
                }
                Steps(1);
                for (GameObject* o : big)
                    GameObject::Destroy(o);
                Steps(1);
                Ground(100, 102, 0, 0); // a build into the cleared world: a new Box2D world
                ASSERT_EQ(world.renewCount(), renewals + 1);
            }
            if (when == DuringSecondBuild) {
                Physics2D::BulkPlacement bulk;
                for (int x = 40; x < 50; ++x)
                    Block("far", {float(x), 0});
                breakIt(top);
            } else {
                breakIt(top);
            }
            Steps(1);
            GameObject* box = Box("box", {3.05f, 2}, {0.7f, 0.7f});
            auto* log = box->AddComponent<ContactRecorder>();
            Steps(60);
            EXPECT_NEAR(box->position().y, -0.15f, 0.05f) << "resting on the block under the hole";
            EXPECT_GE(log->Count("CEnter:" + CellName(3, -1)), 1u);
            Clear();
            Physics2D::ResetLayerCollisionMatrix();
        }
}

// A pit dug in one go (a block and the one under it taken away in the same frame, as a blast does):
// the buried blocks around the pit wake before the next step, including those beside a cell whose
// block went along with its neighbour, so a box dropped in lands at the bottom of the pit.
TEST_F(DormantTest, APitDugInOneFrameHasLiveGroundAllAround) {
    std::vector<GameObject*> ground = Ground(0, 6, -5, 0);
    ASSERT_GT(world.dormantCount(), 0u);
    GameObject::Destroy(ground[3 * 6 + 5]); // column 3, rows 0 and -1
    GameObject::Destroy(ground[3 * 6 + 4]);
    Steps(2); // the frame that takes them away at its end, and the next one's step
    for (auto [x, y] : {std::pair{2, -1}, {4, -1}, {3, -2}})
        EXPECT_EQ(world.terrainCells().Dormant(x, y), nullptr) << "cell " << x << ", " << y;
    GameObject* box = Box("box", {3.05f, 2}, {0.7f, 0.7f});
    auto* log = box->AddComponent<ContactRecorder>();
    Steps(60);
    EXPECT_NEAR(box->position().y, -1.15f, 0.05f) << "resting at the bottom of the pit";
    EXPECT_GE(log->Count("CEnter:" + CellName(3, -2)), 1u);
}

// Bodies falling onto, walking over and resting on built ground move step by step as they do over
// the same ground with every block in the broad phase. The boxes (unturning, as the game's figures)
// move exactly so; a rolling ball only nearly: Box2D solves the two contacts at a seam in the order
// its tree finds them, and a ball is as far off over live ground built column by column from the
// other end.
TEST_F(DormantTest, BodiesOverBuriedGroundMoveAsOverLiveGround) {
    struct Motion {
        std::vector<float> boxes, ball; // the ball's position only
    };
    auto fly = [&](bool keep) {
        world.SetBuriedTerrainDormant(keep);
        // Flat ground with a pit and a raised step, each body in a lane of its own.
        Ground(0, 40, -6, 0, {{20, 0}, {20, -1}, {21, 0}, {21, -1}});
        {
            Physics2D::BulkPlacement bulk;
            for (int x = 24; x <= 30; ++x)
                Block(CellName(x, 1), {float(x), 1});
        }
        std::vector<GameObject*> boxes = {Box("faller", {33.3f, 6}), Box("walker", {1, 1.2f}, {0.8f, 1.8f}),
                                          Box("pitfall", {20.4f, 5}, {0.6f, 0.6f}), Box("wide", {38, 4}, {3, 0.5f})};
        GameObject* ball = GameObject::Create("ball");
        ball->SetPosition({25, 2.5f});
        auto* ballBody = ball->AddComponent<Rigidbody2D>();
        ballBody->SetFreezeRotation(false);
        ball->AddComponent<CircleCollider2D>();
        Motion out;
        for (int i = 0; i < 200; ++i) {
            auto* walker = boxes[1]->GetComponent<Rigidbody2D>();
            walker->SetVelocity({3, walker->velocity().y});
            ballBody->AddForce({1, 0});
            Steps(1);
            for (GameObject* o : boxes) {
                auto* rb = o->GetComponent<Rigidbody2D>();
                Vec2 p = rb->position(), v = rb->velocity();
                out.boxes.insert(out.boxes.end(), {p.x, p.y, v.x, v.y, rb->IsAwake() ? 1.0f : 0.0f});
            }
            Vec2 p = ballBody->position();
            out.ball.insert(out.ball.end(), {p.x, p.y});
        }
        EXPECT_GT(boxes[1]->position().x, 11.5f) << "walked over the seams";
        EXPECT_NEAR(boxes[2]->position().y, -1.2f, 0.05f) << "in the pit";
        EXPECT_GT(ballBody->position().x, 28) << "rolled along the step";
        EXPECT_EQ(world.dormantCount() > 0, keep);
        Clear();
        return out;
    };
    Motion live = fly(false), kept = fly(true);
    ASSERT_EQ(live.boxes.size(), kept.boxes.size());
    for (size_t i = 0; i < live.boxes.size(); ++i)
        ASSERT_EQ(live.boxes[i], kept.boxes[i])
            << "value " << i % 5 << " of box " << i / 5 % 4 << " after step " << i / 20 + 1;
    for (size_t i = 0; i < live.ball.size(); ++i)
        ASSERT_NEAR(live.ball[i], kept.ball[i], 0.05f) << "value " << i % 2 << " of the ball after step " << i / 2 + 1;
}

} // namespace
} // namespace physics_test
