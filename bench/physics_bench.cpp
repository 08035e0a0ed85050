// One fixed physics step of a sandbox-sized world: a strip of terrain blocks with 20 walkers
// crossing it, at the default width and at ten times the width. Terrain blocks are static
// colliders on the shared chunk bodies; the "body per block" runs give every block a static
// Rigidbody2D of its own for comparison.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

using namespace engine;

constexpr int kColumns = 160;
constexpr int kRowsPerColumn = 26; // 160 x 26 + 2 walls = 4,162 colliders
constexpr int kWalkers = 20;

struct Walker {
    GameObject* object;
    Rigidbody2D* body;
    float direction;
};

class Sandbox {
  public:
    Sandbox(int widthFactor, bool bodyPerBlock) : world_(PhysicsWorld::Install(engine_)) {
        int columns = kColumns * widthFactor;
        GameObject* map = GameObject::Create("SandBoxMap");
        for (int x = 0; x < columns; ++x) {
            int top = static_cast<int>(std::lround(3.0 * std::sin(x * 0.15) + 1.5 * std::sin(x * 0.043)));
            for (int k = 0; k < kRowsPerColumn; ++k)
                MakeBlock(map, {float(x), float(top - k)}, {1, 1}, bodyPerBlock);
        }
        MakeBlock(map, {-1, 0}, {1, 80}, bodyPerBlock);
        MakeBlock(map, {float(columns), 0}, {1, 80}, bodyPerBlock);
        for (int i = 0; i < kWalkers; ++i) {
            GameObject* o = GameObject::Create("walker");
            o->SetPosition({(i + 0.5f) * columns / kWalkers, 8});
            o->SetLayer(12);
            auto* rb = o->AddComponent<Rigidbody2D>();
            auto* box = o->AddComponent<BoxCollider2D>();
            box->SetSize({0.8f, 1.8f});
            box->SetFriction(0);
            walkers_.push_back({o, rb, i % 2 ? 1.0f : -1.0f});
        }
        limit_ = static_cast<float>(columns);
        for (int i = 0; i < 100; ++i)
            Step(); // land and get going
    }

    // What creatures do in their physics tick, then the step itself.
    void Step() {
        for (Walker& w : walkers_) {
            float x = w.object->position().x;
            if (x < 2) w.direction = 1;
            if (x > limit_ - 2) w.direction = -1;
            Vec2 v = w.body->velocity();
            if (std::fabs(v.x) < 0.5f && std::fabs(v.y) < 0.01f) v.y = 9.5f; // blocked: jump
            w.body->SetVelocity({w.direction * 4.0f, v.y});
        }
        world_.FixedStep(Time::kFixedDeltaTime);
    }
    PhysicsWorld& world() { return world_; }

  private:
    void MakeBlock(GameObject* parent, Vec2 at, Vec2 size, bool ownBody) {
        GameObject* o = GameObject::Create("block", parent);
        o->SetPosition(at);
        o->SetLayer(8);
        if (ownBody) o->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
        o->AddComponent<BoxCollider2D>()->SetSize(size);
    }

    Engine engine_;
    PhysicsWorld& world_;
    std::vector<Walker> walkers_;
    float limit_ = 0;
};

void BM_FixedStep(benchmark::State& state) {
    Sandbox sandbox(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (auto _ : state)
        sandbox.Step();
    state.counters["colliders"] = static_cast<double>(sandbox.world().colliderCount());
    state.counters["bodies"] = static_cast<double>(sandbox.world().bodyCount());
    state.counters["contacts"] = static_cast<double>(sandbox.world().contactCount());
}

} // namespace

BENCHMARK(BM_FixedStep)
    ->ArgNames({"width", "bodyPerBlock"})
    ->Args({1, 0})
    ->Args({10, 0})
    ->Args({1, 1})
    ->Args({10, 1})
    ->Unit(benchmark::kMillisecond);
