// Scene objects and components: life cycle, deferred destruction, weak handles, templates.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/util/Log.h"

using namespace engine;

namespace {
// Null outside a test. Probes reach the list through this pointer, as components created from
// templates cannot be handed one.
std::vector<std::string>* g_events = nullptr;

class Probe : public Component {
public:
    BW_COMPONENT(Probe)
    Probe() { SetTicks(kUpdate); }
    int value = 0;
    std::string tag;
    void Deserialize(const nlohmann::json& j) override {
        Component::Deserialize(j);
        // The current value serves as the default, so a template without the key leaves the field
        // as it was.
        value = j.value("value", value);
    }
    void Log(const std::string& what) {
        if (g_events) g_events->push_back(gameObject()->name() + "." + what);
    }
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    // Counted instead of logged, so that events.back() keeps showing the last life cycle step.
    void Update() override { ++updates; }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
    int updates = 0;
};
// Registration is what lets a template name this type as "Probe".
BW_REGISTER_COMPONENT(Probe);

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override { g_events = &events; }
    // Cleared before the members are destroyed, so probes torn down together with the engine log
    // nothing.
    void TearDown() override { g_events = nullptr; }
    void Frame() {
        e.input.BeginFrame();
        e.Step(1.0f / 60.0f);
    }
    std::vector<std::string> events;
    // Declared after events and therefore destroyed before it.
    Engine e;
};
}  // namespace

TEST_F(SceneTest, LifeCycleRunsInOrderAndStartWaitsForTheNextFrame) {
    auto* obj = GameObject::Create("a");
    auto* p = obj->AddComponent<Probe>();
    // Awake and OnEnable run inside AddComponent, before a frame has passed. Start waits for the
    // frame and comes ahead of the first Update, which is why updates is already 1 afterwards.
    EXPECT_EQ(events, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    Frame();
    EXPECT_EQ(events.back(), "a.Start");
    EXPECT_EQ(p->updates, 1);
    obj->SetActive(false);
    Frame();
    EXPECT_EQ(p->updates, 1) << "an inactive object is not updated";
    EXPECT_EQ(events.back(), "a.OnDisable");
    obj->SetActive(true);
    EXPECT_EQ(events.back(), "a.OnEnable");
}

TEST_F(SceneTest, DestructionIsDeferredAndHandlesReadNoneAfterwards) {
    auto* parent = GameObject::Create("parent");
    auto* child = GameObject::Create("child", parent);
    auto* probe = child->AddComponent<Probe>();
    Ref<GameObject> parentRef(parent), childRef(child);
    Ref<Probe> probeRef(probe);
    // Destroying the parent marks the child at once as well, while the memory of both stays valid
    // until the frame ends. The raw pointers may be read up to Frame and must not be used after
    // it; the Ref handles may.
    GameObject::Destroy(parent);
    EXPECT_TRUE(childRef) << "still alive until the end of the frame";
    EXPECT_TRUE(parent->IsDestroying());
    EXPECT_TRUE(child->IsDestroying());
    Frame();
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(probeRef);
    EXPECT_EQ(events.back(), "child.OnDestroy");
}

TEST_F(SceneTest, ComponentTimersDieWithTheirComponent) {
    auto* obj = GameObject::Create("t");
    auto* p = obj->AddComponent<Probe>();
    int ticks = 0;
    // AddTo ties the timer to the component, so it stops when the component goes, although the
    // object itself lives on.
    e.scheduler.EveryFrame([&] { ++ticks; }).AddTo(p->disposables());
    Frame();
    EXPECT_EQ(ticks, 1);
    GameObject::Destroy(p);
    Frame();  // the component goes at the end of this frame
    // The count is taken after the frame that removes the component, since the timer may still
    // tick in that frame.
    int after = ticks;
    Frame();
    EXPECT_EQ(ticks, after);
    EXPECT_EQ(obj->GetComponent<Probe>(), nullptr);
}

TEST_F(SceneTest, DestroyingDuringUpdateOfAnotherObjectIsSafe) {
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b");
    b->AddComponent<Probe>();
    // The callback runs again in the second frame, when b is gone. A Ref then reads as null, where
    // a raw pointer would dangle.
    Ref<GameObject> bref(b);
    e.scheduler.EveryFrame([&] {
        if (auto* o = bref.Get()) GameObject::Destroy(o);
        GameObject::Create("spawned", a);
    }).AddTo(a->AddComponent<Probe>()->disposables());
    Frame();
    Frame();
    EXPECT_FALSE(bref);
    // One child is spawned per frame, so two frames leave two children.
    EXPECT_EQ(a->childCount(), 2u);
}

TEST_F(SceneTest, TransformsComposeThroughParents) {
    auto* p = GameObject::Create("p");
    p->SetLocalPosition({10, 5, 0});
    p->SetLocalScale({2, 2, 1});
    auto* c = GameObject::Create("c", p);
    c->SetLocalPosition({1, 1, 0});
    // The local offset is scaled by the parent before it is moved: 10 + 1 * 2 = 12 and 5 + 1 * 2 =
    // 7.
    EXPECT_EQ(c->position(), Vec3(12, 7, 0));
    c->SetPosition({0, 0, 0});
    // Setting the world position runs the same sum backwards: (0 - 10) / 2 = -5 and (0 - 5) / 2 =
    // -2.5.
    EXPECT_EQ(c->localPosition(), Vec3(-5, -2.5f, 0));
    auto* other = GameObject::Create("o");
    c->SetParent(other, true);
    EXPECT_EQ(c->position(), Vec3(0, 0, 0)) << "world position kept";
    EXPECT_EQ(other->Find("c"), c);
}

TEST_F(SceneTest, TemplatesBuildTreesWithFieldsAndNestedTemplates) {
    auto leaf = ObjectTemplate::Parse("Leaf", nlohmann::json::parse(R"({
        "name": "Leaf", "components": [{"type": "Probe", "value": 7}] })"));
    // Tree refers to this template by key, so it has to be registered before Tree is instantiated.
    e.assets.AddTemplate("Leaf", leaf);
    auto tree = ObjectTemplate::Parse("Tree", nlohmann::json::parse(R"({
        "name": "Tree", "position": [1, 2],
        "components": [{"type": "Probe", "value": 1}, {"type": "NoSuchComponent"}],
        "children": [
            {"name": "Branch", "active": false, "children": [{"name": "Twig"}]},
            {"template": "Leaf", "name": "Leaf2", "position": [3, 0], "overrides": [{"type": "Probe", "value": 9}]}
        ] })"));
    LogCapture log;
    // The position given here replaces the template's own [1, 2]. An unknown component type is
    // logged and skipped, and the rest of the tree is still built.
    GameObject* root = tree->Instantiate(nullptr, {5, 5, 0});
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "NoSuchComponent"));
    EXPECT_EQ(root->position(), Vec3(5, 5, 0));
    EXPECT_EQ(root->GetComponent<Probe>()->value, 1);
    EXPECT_EQ(root->Find("Branch/Twig")->name(), "Twig");
    EXPECT_FALSE(root->Find("Branch")->activeSelf());
    // The override is applied over the nested template's own fields, so 9 wins over the 7 of Leaf.
    EXPECT_EQ(root->Find("Leaf2")->GetComponent<Probe>()->value, 9);
    // Every component of the tree woke once the whole tree was in place.
    EXPECT_EQ(std::count(events.begin(), events.end(), "Tree.Awake"), 1);
    // The event carries the name Leaf2 rather than Leaf, so the nested object was already renamed
    // when it woke.
    EXPECT_EQ(std::count(events.begin(), events.end(), "Leaf2.Awake"), 1);
}

namespace {
// Each start makes the next link; each destroy takes the next link with it.
class Chain : public Component {
public:
    BW_COMPONENT(Chain)
    int left = 0;
    // A Ref, so a next link that was already destroyed reads as null and is passed over.
    Ref<GameObject> next;
    void Start() override {
        if (left > 0) GameObject::Create("link")->AddComponent<Chain>()->left = left - 1;
    }
    void OnDestroy() override {
        if (auto* n = next.Get()) GameObject::Destroy(n);
    }
};
BW_REGISTER_COMPONENT(Chain);
}  // namespace

TEST_F(SceneTest, StartAndDestroyChainsPastTheirCapAreLoggedAndFinishNextFrame) {
    LogCapture log;
    // The count is taken first so that other children of the scene root do not enter the sums.
    size_t before = e.scene.root()->childCount();
    GameObject::Create("seed")->AddComponent<Chain>()->left = 6;
    Frame();
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warn, "start passes reached their cap"));
    // The seed and the four links made by the four passes give 5. The fourth link has been created
    // but not started, with 2 left to make, so the next frame adds two more and the chain ends at
    // 7.
    EXPECT_EQ(e.scene.root()->childCount() - before, 5u) << "four passes of starts, the fifth link waits";
    Frame();
    EXPECT_EQ(e.scene.root()->childCount() - before, 7u);

    log.Clear();
    std::vector<GameObject*> links;
    for (int i = 0; i < 20; ++i) links.push_back(GameObject::Create("d"));
    // Each object but the last gets a Chain pointing at its successor. Destroying the first then
    // spreads one link at a time from OnDestroy, which is what drives the destroy passes to their
    // cap.
    for (int i = 0; i + 1 < 20; ++i) links[i]->AddComponent<Chain>()->next = Ref<GameObject>(links[i + 1]);
    Ref<GameObject> last(links.back());
    GameObject::Destroy(links.front());
    Frame();
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warn, "destroy passes reached their cap"));
    EXPECT_TRUE(last) << "the tail waits for the next frame";
    Frame();
    EXPECT_FALSE(last);
}

namespace {
// Kinds for the start bookkeeping: a type with no Start and no ticks needs no entry, and nothing
// derived from it that has a Start (or ticks) may lose it.
struct Counts {
    // Counts belongs to the test and components hold a bare pointer to it, so it must outlive
    // them.
    int starts = 0, updates = 0;
};
class Quiet : public Component {
  public:
    BW_COMPONENT(Quiet)
    Counts* counts = nullptr;
};
class LoudHeir : public Quiet { // says nothing of itself: counts as having a Start
  public:
    void Start() override { ++counts->starts; }
};
class NamedHeir : public Quiet {
  public:
    BW_COMPONENT(NamedHeir)
    void Start() override { ++counts->starts; }
};
class StartOnly : public Component {
  public:
    BW_COMPONENT(StartOnly)
    Counts* counts = nullptr;
    void Start() override { ++counts->starts; }
};
class QuietHeirOfStart : public StartOnly { // no Start of its own, its base's runs
  public:
    BW_COMPONENT(QuietHeirOfStart)
};
class TickOnly : public Component { // no Start, but ticks: updated after the start pass
  public:
    BW_COMPONENT(TickOnly)
    TickOnly() { SetTicks(kUpdate); }
    Counts* counts = nullptr;
    void Update() override { ++counts->updates; }
};
// Gives the different kinds one function type, so that a table can hold them; T must have a counts
// member. Setting counts after AddComponent is early enough because Start and Update wait for a
// frame.
template <class T>
Component* AddCounted(GameObject* o, Counts* c) {
    auto* t = o->AddComponent<T>();
    t->counts = c;
    return t;
}
} // namespace

TEST_F(SceneTest, OnlyKindsWithoutStartOrTicksSkipTheStartPassAndHeirsKeepTheirStart) {
    struct Case {
        const char* name;
        Component* (*add)(GameObject*, Counts*);
        bool hasStart;
        int starts, updates; // after two frames
    };
    // A type that declares nothing about itself counts as having a Start, and an heir with no
    // Start of its own runs its base's once. The ticking kind has no Start but is updated in both
    // frames, which gives 2.
    const Case cases[] = {
        {"quiet", &AddCounted<Quiet>, false, 0, 0},
        {"loud heir", &AddCounted<LoudHeir>, true, 1, 0},
        {"named heir", &AddCounted<NamedHeir>, true, 1, 0},
        {"start only", &AddCounted<StartOnly>, true, 1, 0},
        {"quiet heir of start", &AddCounted<QuietHeirOfStart>, true, 1, 0},
        {"tick only", &AddCounted<TickOnly>, false, 0, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Counts counts;
        GameObject* obj = GameObject::Create(k.name);
        Component* c = k.add(obj, &counts);
        EXPECT_EQ(c->HasStart(), k.hasStart);
        Frame();
        Frame();
        EXPECT_EQ(counts.starts, k.starts);
        EXPECT_EQ(counts.updates, k.updates);
        GameObject::Destroy(obj); // before its counts go
        // Destruction takes effect at the end of a frame. Without this one, the object would still
        // hold a pointer to counts after it leaves scope, and the ticking kind would write through
        // it.
        Frame();
    }
    // One destroyed before its first frame is neither started nor updated.
    Counts gone;
    auto* obj = GameObject::Create("gone");
    AddCounted<StartOnly>(obj, &gone);
    AddCounted<TickOnly>(obj, &gone);
    // Both components are already registered for the coming frame here, so the zeros below show
    // that a pending destroy cancels the first Start and Update.
    GameObject::Destroy(obj);
    Frame();
    Frame();
    EXPECT_EQ(gone.starts, 0);
    EXPECT_EQ(gone.updates, 0);
}

TEST_F(SceneTest, APoseFromOneWalkIsExactlyWhatThePointRotationAndScaleGive) {
    struct Node {
        Vec3 position;
        float rotation;
        Vec3 scale;
    };
    // Comparing bits is stricter than ==, which treats -0.0 and 0.0 as equal. A pose that lost the
    // sign of a zero or differed in the last digit fails here.
    auto bits = [](float v) { return std::bit_cast<uint32_t>(v); };
    auto same = [&](Vec3 a, Vec3 b) { return bits(a.x) == bits(b.x) && bits(a.y) == bits(b.y) && bits(a.z) == bits(b.z); };
    // The chains cover an identity, negative zeros, and mixed rotation with uneven and mirrored
    // scale. The last one nests 20 equal nodes, so small rounding differences would have room to
    // build up.
    const std::vector<std::vector<Node>> chains = {
        {{{0, 0, 0}, 0, {1, 1, 1}}},
        {{{-0.0f, 0, 0}, 0, {1, 1, 1}}, {{-0.0f, -0.0f, 0}, 0, {1, 1, 1}}},
        {{{10, 5, 0}, 30, {2, -1, 1}}, {{0.1f, 0.2f, 0}, -45.5f, {0.3f, 3, 1}}, {{1e-3f, 7, 0}, 12, {1, 1, 1}}},
        std::vector<Node>(20, Node{{0.1f, -0.3f, 0}, 7.25f, {1.1f, 0.9f, 1}}), // deeper than one walk holds
    };
    for (size_t k = 0; k < chains.size(); ++k) {
        SCOPED_TRACE(k);
        GameObject* parent = nullptr;
        for (const Node& n : chains[k]) {
            // Each node becomes the child of the one before, so after the loop parent is the
            // deepest node and its pose depends on the whole chain.
            parent = GameObject::Create("n", parent);
            parent->SetLocalPosition(n.position);
            parent->SetLocalRotation(n.rotation);
            parent->SetLocalScale(n.scale);
        }
        // The local points include the origin in both signs of zero and one point off the origin,
        // so that rotation and scale affect the result.
        for (Vec3 local : {Vec3{0, 0, 0}, Vec3{-0.0f, -0.0f, 0}, Vec3{0.25f, -1.5f, 0}}) {
            GameObject::Pose pose = parent->TransformPose(local);
            EXPECT_TRUE(same(pose.point, parent->TransformPoint(local)));
            EXPECT_EQ(bits(pose.rotation), bits(parent->rotation()));
            EXPECT_TRUE(same(pose.scale, parent->lossyScale()));
        }
    }
}
