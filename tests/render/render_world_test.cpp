// The world pass: culling against the camera, sorting, transforms, and the animator driving sprites.
#include "tests/render/RenderFixture.h"

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldRenderPass.h"
#include "engine/util/Log.h"

namespace render_test {
namespace {

using engine::GameObject;
using engine::SpriteRenderer;
using engine::WorldRenderPass;

class WorldPassTest : public RenderFixture {
  protected:
    void MakeImages() override {
        for (auto [name, colour] :
             {std::pair{"red", kRed}, {"green", kGreen}, {"blue", kBlue}, {"white", kWhite}})
            WritePng(root_ / "art" / (std::string(name) + ".png"), 16, 16,
                     [c = colour](int, int) { return c; });
        // arrow: 16x16, left half red, right half blue, so mirroring shows.
        WritePng(root_ / "art" / "arrow.png", 16, 16, [](int x, int) { return x < 8 ? kRed : kBlue; });
    }
    // A 64x64 screen with a camera of orthographic size 2: 4 x 4 world units, 16 pixels a unit,
    // centred on the origin.
    void StartWorld() {
        Start(64, 64);
        GameObject* cam = GameObject::Create("Main Camera");
        camera_ = cam->AddComponent<engine::Camera>();
        camera_->orthographicSize = 2;
        ASSERT_EQ(engine::Camera::main(), camera_);
    }
    SpriteRenderer* Add(const char* sprite, engine::Vec2 at, GameObject* parent = nullptr) {
        GameObject* o = GameObject::Create(sprite, parent);
        o->SetLocalPosition({at.x, at.y, 0});
        auto* sr = o->AddComponent<SpriteRenderer>();
        sr->SetSprite(sprite);
        return sr;
    }
    void Draw() {
        NewFrame();
        WorldRenderPass::Draw(*renderer_, camera_);
        EndFrame();
    }
    // The colour at a world point.
    Uint32 At(engine::Vec2 world) {
        engine::Vec2 s = camera_->WorldToScreen(world);
        return ScreenPixel(static_cast<int>(s.x), static_cast<int>(s.y));
    }
    engine::Camera* camera_ = nullptr;
};

TEST_F(WorldPassTest, OnlyWhatTheCameraSeesIsDrawn) {
    StartWorld();
    Add("red", {0, 0});                         // in view
    Add("green", {2.4f, 0});                    // half a unit over the right edge: still seen
    Add("blue", {3.0f, 0});                     // wholly past the right edge
    Add("white", {0, -40});                     // far below
    auto* turned = Add("white", {2.55f, 1.5f}); // unturned it lies outside; turned 45 it reaches in
    turned->gameObject()->SetLocalRotation(45);
    Add("blue", {0, 1})->SetEnabled(false);              // disabled
    Add("blue", {1, 1})->gameObject()->SetActive(false); // inactive object
    GameObject* hidden = GameObject::Create("hidden parent");
    Add("blue", {-1, 1}, hidden);
    hidden->SetActive(false); // inactive parent
    Draw();
    EXPECT_EQ(WorldRenderPass::lastStats().candidates, 5);
    EXPECT_EQ(WorldRenderPass::lastStats().drawn, 3);
    EXPECT_EQ(At({0, 0}), kRed);
    EXPECT_EQ(At({1.95f, 0}), kGreen);
    EXPECT_EQ(At({0, 1}), kBlack);
    EXPECT_EQ(At({-1, 1}), kBlack);
    // Re-enabling brings a renderer back; destroying removes it.
    hidden->SetActive(true);
    GameObject::Destroy(turned->gameObject());
    engine_->scene.FlushDestroyed();
    Draw();
    EXPECT_EQ(WorldRenderPass::lastStats().candidates, 5);
    EXPECT_EQ(At({-1, 1}), kBlue);
}

TEST_F(WorldPassTest, StaticSpritesAreLookedForNearTheViewOnly) {
    StartWorld();
    auto still = [&](const char* sprite, engine::Vec2 at) {
        SpriteRenderer* sr = Add(sprite, at);
        sr->SetStatic(true);
        return sr;
    };
    for (int i = 0; i < 40; ++i)
        still("white", {100.0f + 3.0f * static_cast<float>(i), static_cast<float>(i % 5)});
    still("red", {0, 0});
    SpriteRenderer* green = still("green", {30, 0});
    Add("blue", {-1.5f, -1.5f}); // moving sprites stay in the flat list
    Draw();
    EXPECT_EQ(WorldRenderPass::lastStats().drawn, 2);
    EXPECT_EQ(WorldRenderPass::lastStats().candidates, 2) << "far static sprites are not even looked at";
    EXPECT_EQ(At({0, 0}), kRed);
    EXPECT_EQ(At({-1.5f, -1.5f}), kBlue);
    // Moved and filed anew, it is found where it now stands.
    green->gameObject()->SetLocalPosition({1.5f, 1.5f, 0});
    green->SetStatic(true);
    Draw();
    EXPECT_EQ(At({1.5f, 1.5f}), kGreen);
    // Disabling clears the mark: a re-enabled renderer is drawn from the flat list until filed again.
    green->SetEnabled(false);
    green->SetEnabled(true);
    EXPECT_FALSE(green->isStatic());
    Draw();
    EXPECT_EQ(At({1.5f, 1.5f}), kGreen);
    // A static sprite reaching farther than its object's cells is put back into the flat list.
    SpriteRenderer* wide = still("blue", {6.5f, -1.5f});
    wide->SetSize({10, 1});
    Draw();
    EXPECT_FALSE(wide->isStatic());
    EXPECT_EQ(At({1.8f, -1.5f}), kBlue);
}

TEST_F(WorldPassTest, LayerThenOrderThenCreationDecideWhatIsOnTop) {
    StartWorld();
    struct Case {
        const char* name;
        const char* firstLayer;
        int firstOrder;
        const char* secondLayer;
        int secondOrder;
        Uint32 expected; // first is red, second green
    };
    const Case cases[] = {
        {"same layer and order: the later one on top", "Default", 0, "Default", 0, kGreen},
        {"higher order on top", "Default", 5, "Default", 0, kRed},
        {"layer beats order", "Player", -100, "World", 100, kRed},
        {"front layer over creature", "Creature", 0, "Front", 0, kGreen},
        {"negative order behind", "Default", -1, "Default", 0, kGreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine_->scene.Clear();
        StartWorld();
        SpriteRenderer* a = Add("red", {0, 0});
        SpriteRenderer* b = Add("green", {0, 0});
        a->SetSortingLayer(c.firstLayer);
        a->sortingOrder = c.firstOrder;
        b->SetSortingLayer(c.secondLayer);
        b->sortingOrder = c.secondOrder;
        Draw();
        EXPECT_EQ(At({0, 0}), c.expected);
    }
    engine::LogCapture log;
    Add("red", {0, 0})->SetSortingLayer("Nowhere");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "SpriteRenderer: unknown sorting layer 'Nowhere'"));
}

TEST_F(WorldPassTest, TransformTemplateFieldsAndMirroringApply) {
    StartWorld();
    auto tpl = engine::ObjectTemplate::Parse("Arrow", nlohmann::json::parse(R"({
        "name": "Arrow", "position": [-1, 0, 0], "scale": [1, 1, 1],
        "components": [{"type": "SpriteRenderer", "sprite": "arrow", "color": [255, 255, 255, 255],
                        "sortingLayer": "Player", "sortingOrder": 3, "size": [2, 1]}]})"));
    ASSERT_NE(tpl, nullptr);
    GameObject* arrow = tpl->Instantiate(nullptr);
    auto* sr = arrow->GetComponent<SpriteRenderer>();
    ASSERT_NE(sr, nullptr);
    EXPECT_EQ(sr->sortingLayerName(), "Player");
    EXPECT_EQ(sr->sortingOrder, 3);
    EXPECT_EQ(sr->color(), engine::Color::White());
    // 2 x 1 units centred on (-1, 0): red over x in [-2, -1), blue over [-1, 0).
    Draw();
    EXPECT_EQ(At({-1.5f, 0}), kRed);
    EXPECT_EQ(At({-0.5f, 0}), kBlue);
    EXPECT_EQ(At({-1, 0.7f}), kBlack);

    struct Case {
        const char* name;
        std::function<void()> apply;
        Uint32 left, right;
    };
    const Case cases[] = {
        {"flipX", [&] { sr->flipX = true; }, kBlue, kRed},
        {"negative x scale",
         [&] {
             arrow->SetLocalScale({-1, 1, 1});
         },
         kBlue, kRed},
        {"both cancel",
         [&] {
             sr->flipX = true;
             arrow->SetLocalScale({-1, 1, 1});
         },
         kRed, kBlue},
        {"turned half round", [&] { arrow->SetLocalRotation(180); }, kBlue, kRed},
        {"parent moves and scales it",
         [&] {
             GameObject* p = GameObject::Create("parent");
             p->SetLocalPosition({1, 0, 0});
             p->SetLocalScale({0.5f, 0.5f, 1});
             arrow->SetParent(p, false); // local (-1, 0) at half size: centre (0.5, 0), 1 x 0.5
         },
         kBlack, kBlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sr->flipX = false;
        arrow->SetParent(nullptr, false);
        arrow->SetLocalScale({1, 1, 1});
        arrow->SetLocalRotation(0);
        arrow->SetLocalPosition({-1, 0, 0});
        c.apply();
        Draw();
        EXPECT_EQ(At({-1.5f, 0}), c.left);
        EXPECT_EQ(At({-0.5f, 0}), c.right);
    }
    EXPECT_EQ(At({0.25f, 0}), kRed);
    EXPECT_EQ(At({0.75f, 0}), kBlue);
    EXPECT_EQ(At({0.5f, 0.4f}), kBlack);
}

TEST_F(WorldPassTest, TiledModeRepeatsTheSpriteAtItsOwnSize) {
    StartWorld();
    SpriteRenderer* strip = Add("arrow", {0, 0});
    strip->drawMode = engine::SpriteDrawMode::Tiled;
    strip->SetSize({3, 1}); // three copies side by side from x = -1.5
    Draw();
    for (float x : {-1.25f, -0.25f, 0.75f}) {
        EXPECT_EQ(At({x, 0}), kRed) << x;
        EXPECT_EQ(At({x + 0.5f, 0}), kBlue) << x;
    }
}

TEST_F(WorldPassTest, AnimatorFollowsTheIntegerParameterAndEndsOneShots) {
    for (const char* n :
         {"hero_idle_0", "hero_idle_1", "hero_move_0", "hero_move_1", "hero_hit_0", "hero_hit_1"})
        WritePng(root_ / "art" / (std::string(n) + ".png"), 4, 4, [](int, int) { return kWhite; });
    StartWorld();
    auto tpl = engine::ObjectTemplate::Parse("Hero", nlohmann::json::parse(R"({
        "name": "Hero",
        "components": [
          {"type": "SpriteRenderer"},
          {"type": "Animator", "default": "idle",
           "states": {"idle": {"frames": ["hero_idle_0", "hero_idle_1"], "fps": 4, "loop": true},
                      "move": {"framePrefix": "hero_move_", "frameCount": 2, "fps": 10},
                      "hit":  {"frames": ["hero_hit_0", "hero_hit_1"], "fps": 10, "loop": false, "next": "idle"},
                      "die":  {"duration": 0.5, "loop": false}},
           "intStates": {"0": "idle", "1": "move"}}]})"));
    ASSERT_NE(tpl, nullptr);
    GameObject* hero = tpl->Instantiate(nullptr);
    auto* anim = hero->GetComponent<engine::Animator>();
    auto* sr = hero->GetComponent<SpriteRenderer>();
    ASSERT_TRUE(anim && sr);
    std::vector<std::string> ended;
    anim->onStateEnd = [&](const std::string& s) { ended.push_back(s); };

    engine_->Step(0.0f); // Start plays the default state
    EXPECT_EQ(anim->currentState(), "idle");
    EXPECT_EQ(sr->sprite(), "hero_idle_0");
    anim->Advance(0.3f);
    EXPECT_EQ(sr->sprite(), "hero_idle_1");
    anim->Advance(0.25f); // 0.55 s at 4 fps: frame 2 wraps to 0
    EXPECT_EQ(sr->sprite(), "hero_idle_0");

    anim->SetInteger("State", 1);
    EXPECT_EQ(anim->currentState(), "move");
    EXPECT_EQ(anim->GetInteger("State"), 1);
    EXPECT_EQ(sr->sprite(), "hero_move_0");
    anim->Advance(0.15f);
    EXPECT_EQ(sr->sprite(), "hero_move_1");
    // The same value again does not restart the state; playing it again does not either.
    anim->SetInteger("State", 1);
    EXPECT_TRUE(anim->Play("move"));
    EXPECT_EQ(anim->currentFrame(), 1);
    // Another parameter name is only stored.
    anim->SetInteger("Other", 0);
    EXPECT_EQ(anim->currentState(), "move");

    // A one-shot runs to its end, reports it and goes on to its next state.
    EXPECT_TRUE(anim->Play("hit"));
    EXPECT_TRUE(anim->IsPlaying("hit"));
    anim->Advance(0.15f);
    EXPECT_EQ(sr->sprite(), "hero_hit_1");
    EXPECT_TRUE(ended.empty());
    anim->Advance(0.1f);
    EXPECT_EQ(ended, std::vector<std::string>{"hit"});
    EXPECT_EQ(anim->currentState(), "idle");

    // Without a next state it holds; playing it again starts it over.
    EXPECT_TRUE(anim->Play("die"));
    anim->Advance(0.6f);
    EXPECT_EQ(anim->currentState(), "die");
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_EQ(ended.back(), "die");
    EXPECT_TRUE(anim->Play("die"));
    EXPECT_TRUE(anim->IsPlaying());

    // Back to 0 maps to idle; an unknown state is refused with one log line.
    anim->SetInteger("State", 0);
    EXPECT_EQ(anim->currentState(), "idle");
    engine::LogCapture log;
    EXPECT_FALSE(anim->Play("fly"));
    EXPECT_FALSE(anim->Play("fly"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_EQ(anim->currentState(), "idle");

    // The engine's frame time drives it, times its speed, and a frozen clock stops it.
    anim->speed = 2;
    engine_->time.timeScale = 0;
    engine_->Step(0.2f);
    EXPECT_EQ(anim->currentFrame(), 0);
    engine_->time.timeScale = 1;
    engine_->Step(0.2f); // 0.4 s of animation at 4 fps
    EXPECT_EQ(anim->currentFrame(), 1);
}

// Copies of an animator share its states until one of them changes them: a change stays with the
// animator that made it.
TEST(AnimatorCopy, ACopyPlaysTheSameStatesAndKeepsItsChangesToItself) {
    engine::Animator original;
    original.AddState("idle", {{"a_idle_0", "a_idle_1"}, 4, true, 0, ""});
    original.AddState("hit", {{"a_hit_0"}, 10, false, 0, "idle"});
    original.MapInteger(0, "idle");
    auto copy = std::dynamic_pointer_cast<engine::Animator>(original.Clone());
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->HasState("idle"));
    EXPECT_TRUE(copy->HasState("hit"));
    EXPECT_EQ(copy->intStates(), original.intStates());
    EXPECT_TRUE(copy->Play("hit"));
    EXPECT_FALSE(copy->IsPlaying("idle"));

    copy->AddState("move", {{"a_move_0"}, 8, true, 0, ""});
    copy->MapInteger(1, "move");
    EXPECT_TRUE(copy->HasState("move"));
    EXPECT_FALSE(original.HasState("move"));
    EXPECT_EQ(original.intStates().size(), 1u);
    // The original's own change leaves the copy as it was, and a second copy sees the change.
    original.AddState("idle", {{"b_idle_0"}, 2, true, 0, ""});
    EXPECT_EQ(copy->states().at("idle").frames, (std::vector<std::string>{"a_idle_0", "a_idle_1"}));
    auto second = std::dynamic_pointer_cast<engine::Animator>(original.Clone());
    EXPECT_EQ(second->states().at("idle").frames, std::vector<std::string>{"b_idle_0"});
    EXPECT_FALSE(second->HasState("move"));
}

} // namespace
} // namespace render_test
