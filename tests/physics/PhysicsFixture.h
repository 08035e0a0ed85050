#pragma once
// A small engine with a physics world, block and box makers, and a component that records the
// contact reactions it receives.
#include <gtest/gtest.h>
#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace physics_test {

using namespace engine;

// Writes "Enter:other", "Stay:other", "Exit:other" (triggers) or "CEnter:other" ... (collisions).
class ContactRecorder : public Component {
  public:
    std::vector<std::string> log;
    std::vector<Collision2D> collisions;
    void OnTriggerEnter2D(Collider2D* o) override { log.push_back("Enter:" + Name(o)); }
    void OnTriggerStay2D(Collider2D* o) override { log.push_back("Stay:" + Name(o)); }
    void OnTriggerExit2D(Collider2D* o) override { log.push_back("Exit:" + Name(o)); }
    void OnCollisionEnter2D(const Collision2D& c) override { Keep("CEnter:", c); }
    void OnCollisionStay2D(const Collision2D& c) override { Keep("CStay:", c); }
    void OnCollisionExit2D(const Collision2D& c) override { Keep("CExit:", c); }
    // The log with runs of the same entry folded: "Stay:x" x 5 -> one "Stay:x".
    std::vector<std::string> Folded() const {
        std::vector<std::string> out;
        for (auto& s : log)
            if (out.empty() || out.back() != s) out.push_back(s);
        return out;
    }
    size_t Count(const std::string& entry) const {
        return static_cast<size_t>(std::count(log.begin(), log.end(), entry));
    }

  private:
    static std::string Name(Collider2D* c) { return c && c->gameObject() ? c->gameObject()->name() : "?"; }
    void Keep(const char* kind, const Collision2D& c) {
        log.push_back(kind + Name(c.collider));
        collisions.push_back(c);
    }
};

class PhysicsTest : public ::testing::Test {
  protected:
    PhysicsTest() : world(PhysicsWorld::Install(engine)) {
        for (int i = 0; i < Physics2D::kLayerCount; ++i)
            savedMatrix[i] = Physics2D::GetLayerCollisionMask(i);
        Physics2D::ResetLayerCollisionMatrix();
    }
    ~PhysicsTest() override {
        for (int i = 0; i < Physics2D::kLayerCount; ++i)
            Physics2D::SetLayerCollisionMask(i, savedMatrix[i]);
    }

    // A one-unit static block (no rigid body: it lives on a chunk body).
    GameObject* Block(const std::string& name, Vec2 at, int layer = 8, bool trigger = false) {
        GameObject* o = GameObject::Create(name);
        o->SetPosition(at);
        o->SetLayer(layer);
        o->AddComponent<BoxCollider2D>()->SetIsTrigger(trigger);
        return o;
    }
    // A dynamic box of the given size.
    GameObject* Box(const std::string& name, Vec2 at, Vec2 size = {1, 1}, int layer = 0) {
        GameObject* o = GameObject::Create(name);
        o->SetPosition(at);
        o->SetLayer(layer);
        o->AddComponent<Rigidbody2D>();
        o->AddComponent<BoxCollider2D>()->SetSize(size);
        return o;
    }
    // A floor of blocks from column `from` to `to` at row `row`.
    void Floor(int from, int to, int row = 0) {
        for (int x = from; x <= to; ++x)
            Block(fmt::format("floor{}", x), {float(x), float(row)});
    }
    // Runs frames of one fixed step each.
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(Time::kFixedDeltaTime);
    }

    Engine engine;
    PhysicsWorld& world;
    std::array<uint32_t, Physics2D::kLayerCount> savedMatrix{};
};

} // namespace physics_test
