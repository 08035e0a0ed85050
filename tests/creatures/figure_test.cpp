// The look of the player: part tracks of a skin figure, and a figure facing left drawn as the mirror
// image of one facing right.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "creatures/PartAnimator.h"
#include "data/SkinServices.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Animator.h"
#include "engine/render/WorldRenderPass.h"
#include "tests/creatures/CreatureFixture.h"
#include "tests/ui/RecordingRenderer.h"

namespace {

using engine::GameObject;
using engine::Vec3;

// Builds a small hand-written figure so the expected poses can be worked out on paper, while the
// later tests use the shipped skins and the player's own figure.
class FigureTest : public creaturetest::CreatureFixture {
  protected:
    // A figure with an arm and a body; "wave" swings the arm, "rest" moves nothing.
    GameObject* Figure() {
        // The rest pose (rotation -20, y -1) lies outside the range of both tracks (rotation 10 to
        // 50, y 0 to 1), so a part left at rest can't be mistaken for one driven by a track.
        auto t = engine::ObjectTemplate::Parse("TestFigure", nlohmann::json::parse(R"({
          "name": "TestFigure",
          "components": [{"type": "Animator", "default": "rest", "states": {
            "rest": {"loop": true, "duration": 1},
            "wave": {"loop": false, "duration": 1, "next": "rest", "tracks": {
              "Pose/Arm": {"rotation": [[0, 10], [0.5, 50], [1, 10]]},
              "Pose": {"position": [[0, [0, 0]], [1, [0, 1]]]}}}}}],
          "children": [{"name": "Pose", "position": [0, -1], "children": [{"name": "Arm", "rotation": -20}]}]
        })"));
        GameObject* figure = t->Instantiate(map->mapRoot);
        // The tracks are read from the same JSON the figure was built from, so the paths
        // "Pose/Arm" and "Pose" name children that exist under it.
        PartAnimator::AttachFromTemplate(figure, t->json());
        return figure;
    }
};

TEST_F(FigureTest, PartsFollowTheTracksOfTheStateAndRestOutsideThem) {
    GameObject* figure = Figure();
    auto* parts = figure->GetComponent<PartAnimator>();
    ASSERT_TRUE(parts);
    // One part for each path named in the tracks, Pose/Arm and Pose, although "rest" has no
    // tracks.
    EXPECT_EQ(parts->partCount(), 2u);
    auto* animator = figure->GetComponent<engine::Animator>();
    GameObject* arm = figure->Find("Pose/Arm");
    GameObject* pose = figure->Find("Pose");
    animator->Play("wave");
    struct Key {
        // t counts from the start of the wave. At 0.25 the arm is halfway from 10 to 50, which is
        // 30; at 0.75 it is halfway back, 30 again; y rises evenly, so it equals t.
        float t, rotation, y;
    } keys[] = {{0.25f, 30, 0.25f}, {0.5f, 50, 0.5f}, {0.75f, 30, 0.75f}};
    float at = 0;
    for (const Key& k : keys) {
        // Advance takes a step, not a point in time, so the time already played is subtracted:
        // three steps of 0.25.
        animator->Advance(k.t - at);
        at = k.t;
        parts->Apply();
        EXPECT_NEAR(arm->localRotation(), k.rotation, 1e-3f) << "at " << k.t;
        // A track sets the pose outright, not on top of the rest pose (0, -1).
        EXPECT_NEAR(pose->localPosition().y, k.y, 1e-3f) << "at " << k.t;
    }
    // 0.75 + 0.5 = 1.25 s is past the wave's duration of 1, and the wave does not loop.
    animator->Advance(0.5f);  // the wave ends and "rest" plays
    ASSERT_EQ(animator->currentState(), "rest");
    parts->Apply();
    EXPECT_FLOAT_EQ(arm->localRotation(), -20) << "back to the pose it was built with";
    EXPECT_FLOAT_EQ(pose->localPosition().y, -1);
}

TEST_F(FigureTest, EveryShippedSkinAnimatesEachStateOfThePlayer) {
    for (int n = 1; n <= 12; ++n) {
        std::string key = SkinServices::SkinTemplateKey(n);
        SCOPED_TRACE(key);
        auto t = engine::Assets::Current()->LoadTemplateNow(key);
        ASSERT_TRUE(t);
        GameObject* figure = t->Instantiate(map->mapRoot);
        auto* parts = PartAnimator::AttachFromTemplate(figure, t->json());
        ASSERT_TRUE(parts);
        auto* animator = figure->GetComponent<engine::Animator>();
        GameObject* arm = figure->Find("Pose/ArmFront");
        ASSERT_TRUE(arm && figure->FindDeep("sword"));
        for (const char* state : {"idle", "move", "attack01", "attack02", "sleep", "die"}) {
            ASSERT_TRUE(animator->HasState(state)) << state;
            animator->Play(state, true);
            // The pose is sampled twice, 0.12 s and 0.22 s into the state, and the two samples are
            // compared.
            animator->Advance(0.12f);
            parts->Apply();
            float r1 = arm->localRotation();
            Vec3 p1 = figure->Find("Pose")->localPosition();
            animator->Advance(0.1f);
            parts->Apply();
            // A turned Pose counts as well, so a state that holds the whole body tilted passes
            // even if nothing differs between the two samples.
            bool moved = arm->localRotation() != r1 || figure->Find("Pose")->localPosition() != p1 ||
                         figure->Find("Pose")->localRotation() != 0;
            EXPECT_TRUE(moved) << state << " shows no movement";
        }
        GameObject::Destroy(figure);
    }
}

TEST_F(FigureTest, AFigureFacingLeftIsDrawnAsTheMirrorImageOfOneFacingRight) {
    StartLevel();
    GameObject* arm = player->currentSkinInstance->Find("Pose/ArmFront/Sprite");
    ASSERT_TRUE(arm);
    auto* sprite = arm->GetComponent<engine::SpriteRenderer>();
    bwtest::RecordingRenderer r;
    r.AddSprite(sprite->sprite(), 6, 12);
    // Runs a whole world pass into the recorder and returns the options of the first call that
    // used the arm's sprite. The calls have to be cleared before each use, or the earlier drawing
    // would be returned again.
    auto drawn = [&]() -> engine::DrawOptions {
        engine::WorldRenderPass::Draw(r, engine::Camera::main());
        for (auto& c : r.calls)
            if (c.what == sprite->sprite()) return c.opt;
        ADD_FAILURE() << "the arm was not drawn";
        return {};
    };
    player->ReSetRootDirction();
    r.Clear();
    engine::DrawOptions right = drawn();
    Vec3 s = player->root->localScale();
    // Nothing steps between the two drawings, so the arm keeps its pose and the sign of the x
    // scale is the one difference.
    player->root->SetLocalScale({-s.x, s.y, s.z});
    r.Clear();
    engine::DrawOptions left = drawn();
    // With a rotation of 0 the negated value would be equal too, and the next check would pass
    // without any mirroring.
    ASSERT_NE(right.rotation, 0) << "the arm is turned in its pose";
    EXPECT_FLOAT_EQ(left.rotation, -right.rotation);
    EXPECT_NE(left.flipX, right.flipX);
}

} // namespace
