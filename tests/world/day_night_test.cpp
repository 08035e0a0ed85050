// Day and night: the sandbox clock, sun and moon, the scenery heights, sleeping and the dragon.
#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "core/GameService.h"
#include "data/UserDataService.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraFollow.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldRenderPass.h"
#include "support/GameFixture.h"
#include "ui/UIManager.h"
#include "world/BackGroupManager.h"

using bwtest::GameFixture;

namespace {
struct DayNight : GameFixture {
    void SetUp() override {
        GameFixture::SetUp();
        BootAndLoad();
        FloorUnderStartPoint();
        bg = launcher().GetManager<BackGroupManager>();
        gs = launcher().GetService<GameService>();
        // Scenery like the start scene's, rebuilt here so the test does not depend on its art.
        engine::GameObject* self = bg->gameObject();
        for (auto* name : {"backGroupRoot", "planetRoot", "cloudRoot", "dragon"})
            if (auto* old = self->Find(name)) engine::GameObject::Destroy(old);
        Step();
        engine::GameObject::Create("backGroupRoot", self);
        auto* planets = engine::GameObject::Create("planetRoot", self);
        engine::GameObject::Create("sun", planets)->AddComponent<engine::SpriteRenderer>();
        engine::GameObject::Create("moon", planets)->AddComponent<engine::SpriteRenderer>();
        engine::GameObject::Create("dragon", self)->SetLocalPosition({-15, 2, 0});
        bg->Init();
    }
    bool SunShown() { return bg->sun->gameObject()->activeSelf(); }
    bool MoonShown() { return bg->moon->gameObject()->activeSelf(); }
    float SkyY() { return bg->backGroupRoot->localPosition().y; }
    float PlanetY() { return bg->planetRoot->localPosition().y; }
    BackGroupManager* bg = nullptr;
    GameService* gs = nullptr;
};
}  // namespace

TEST_F(DayNight, AFreshSandboxStartsAtNoonOfDayOneWithTheSun) {
    gs->GameProcessing(true);
    Step();
    EXPECT_EQ(bg->worldDay, 1);
    EXPECT_NEAR(bg->GetThatDayTime(), 12, 0.01);
    EXPECT_TRUE(SunShown());
    EXPECT_FALSE(MoonShown());
    EXPECT_TRUE(bg->isDay());
    // 15 seconds are one hour.
    StepSeconds(15);
    EXPECT_NEAR(bg->GetThatDayTime(), 13, 0.02);
}

TEST_F(DayNight, SunAndMoonAtTheEdgesOfTheDay) {
    gs->GameProcessing(true);
    const std::pair<float, bool> cases[] = {{6.0f, false}, {6.01f, true}, {17.99f, true}, {18.0f, false}, {0.0f, false}};
    engine().time.timeScale = 0;  // the clock stays at the hour set, while frames still run
    for (auto [hour, sun] : cases) {
        bg->worldTime = hour / 24.0f * bg->oneDayTotalTime;
        Step();
        EXPECT_EQ(SunShown(), sun) << hour;
        EXPECT_EQ(MoonShown(), !sun) << hour;
    }
}

TEST_F(DayNight, TheWorldDimsByNightAndLevelsStayLit) {
    EXPECT_EQ(BackGroupManager::Daylight(12), engine::Color::White());
    EXPECT_EQ(BackGroupManager::Daylight(7), engine::Color::White());
    engine::Color night = BackGroupManager::Daylight(23);
    EXPECT_LT(night.r, 0.6f);
    EXPECT_EQ(BackGroupManager::Daylight(3), night);
    engine::Color dusk = BackGroupManager::Daylight(18);
    EXPECT_GT(dusk.r, night.r);
    EXPECT_LT(dusk.r, 1.0f);

    gs->GameProcessing(true);
    bg->worldTime = 22.0f / 24 * bg->oneDayTotalTime;
    Step();
    EXPECT_LT(engine::WorldRenderPass::ambient().r, 0.6f);
    gs->GameFinished(false);
    gs->GameProcessing(false);
    EXPECT_EQ(engine::WorldRenderPass::ambient(), engine::Color::White());
    gs->GameNotStarted();
    EXPECT_EQ(engine::WorldRenderPass::ambient(), engine::Color::White());
}

TEST_F(DayNight, SleepingWakesAtSevenOfTheNextDay) {
    gs->GameProcessing(true);
    Step();
    bg->worldDay = 3;
    bg->worldTime = 23.0f / 24 * bg->oneDayTotalTime;
    bg->SetTime(7);
    EXPECT_EQ(bg->worldDay, 4);
    EXPECT_NEAR(bg->GetThatDayTime(), 7, 1e-4);
    bg->worldTime = 1.0f / 24 * bg->oneDayTotalTime;
    bg->SetTime(7);
    EXPECT_EQ(bg->worldDay, 5);
}

TEST_F(DayNight, TheLayersStandAtTheHeightsOfTheTime) {
    // Planet top at noon and midnight, bottom at six and eighteen; sky top at noon, down at midnight.
    // Taken just past each turn: at the exact hour the movement that ends and the one that starts meet.
    float top = bg->planetStartPosition.y;
    struct Case {
        float hour;
        float planet, sky;
    };
    const Case cases[] = {{12.001f, top, 0}, {18.001f, bg->planetDown, -12.5f}, {0.001f, top, -25}, {6.001f, bg->planetDown, -12.5f}};
    for (const Case& c : cases) {
        bg->worldTime = c.hour / 24 * bg->oneDayTotalTime;
        bg->FixPlanetMove();
        bg->FixDayMove();
        EXPECT_NEAR(PlanetY(), c.planet, 0.05) << c.hour;
        EXPECT_NEAR(SkyY(), c.sky + bg->backGroupStartPosition.y, 0.05) << c.hour;
    }
}

TEST_F(DayNight, TheLevelClockStandsStillAndShowsNoPlanets) {
    gs->GameProcessing(true);
    StepSeconds(1);
    float hour = bg->hourclock_24;
    gs->GameFinished(false);
    gs->GameProcessing(false);
    StepSeconds(10);
    EXPECT_FALSE(SunShown());
    EXPECT_FALSE(MoonShown());
    EXPECT_FLOAT_EQ(bg->hourclock_24, hour) << "keeps the sandbox's last hour";
    EXPECT_EQ(bg->isDay(), hour > 6 && hour < 18);
}

TEST_F(DayNight, TheDragonFliesAtLevelOneAndStopsOnTheMenu) {
    auto* user = launcher().GetService<UserDataService>();
    user->userData->level = 2;
    gs->GameProcessing(false);
    EXPECT_FALSE(bg->DragonFlying());
    user->userData->level = 1;
    gs->GameProcessing(false);
    EXPECT_TRUE(bg->DragonFlying());
    EXPECT_TRUE(bg->dragon->activeSelf());
    StepSeconds(2);
    gs->GameNotStarted();
    EXPECT_FALSE(bg->DragonFlying());
    EXPECT_FALSE(bg->dragon->activeSelf());
    EXPECT_FLOAT_EQ(bg->dragon->localPosition().x, -15);

    // A start closes the menu, and with it the menu's own fly-pasts.
    launcher().GetManager<UIManager>()->CloseWindows("UI_Menu");
    gs->GameProcessing(false);
    StepSeconds(8.2f);
    EXPECT_FALSE(bg->DragonFlying()) << "a completed fly-by hides the dragon again";
    EXPECT_FLOAT_EQ(bg->dragon->localPosition().x, -15);
}

TEST_F(DayNight, TheSceneryFollowsTheCamera) {
    gs->GameProcessing(true);
    launcher().cameraFollow->ClearTargets();  // the camera stays where it is put, not with the player
    launcher().cameraFollow->gameObject()->SetPosition({40, 3, -10});
    Step(2);
    EXPECT_NEAR(bg->gameObject()->position().x, 40, 0.01);
    EXPECT_NEAR(bg->gameObject()->position().y, 3, 0.01);
}

// The fly-by starts and ends out of sight in any window, at one speed; the sun and the moon stay
// inside a view narrower than 16:9 and keep their places in a wider one.
TEST_F(DayNight, TheDragonAndThePlanetsFitTheViewOfAnyWindow) {
    const int w0 = engine::Screen::width, h0 = engine::Screen::height;
    bg->planetRoot->GetChild(0)->SetLocalPosition({10, 4.4f, 0});
    bg->planetRoot->GetChild(1)->SetLocalPosition({-7, 4.2f, 0});
    bg->Init();
    launcher().GetManager<UIManager>()->CloseWindows("UI_Menu"); // no fly-pasts of the menu between
    gs->GameProcessing(true);
    struct Case {
        int w, h;
        float sunX;  // where the sun stands across the view
    };
    for (Case c : {Case{1280, 720, 10}, Case{1280, 360, 10}, Case{1920, 1080, 10}, Case{500, 700, 10 * (500.0f / 700) / (16.0f / 9)}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        engine::Screen::Set(c.w, c.h);
        Step(2);
        float hw = engine::Camera::main()->HalfWidth();
        EXPECT_NEAR(bg->planetRoot->GetChild(0)->localPosition().x, c.sunX, 0.01f);
        EXPECT_LT(std::fabs(bg->planetRoot->GetChild(1)->localPosition().x), hw);

        bg->PlayDragonAnimation();
        float start = bg->dragon->localPosition().x, farthest = start;
        EXPECT_LE(start, std::min(-15.0f, -hw - 2.4f)) << "out of sight at the start";
        int frames = 0;
        while (bg->DragonFlying() && frames < 60 * 30) {
            farthest = std::max(farthest, bg->dragon->localPosition().x);
            Step();
            ++frames;
        }
        EXPECT_GE(farthest, std::max(15.0f, hw + 2.4f) - 0.1f) << "out of sight at the end";
        float speed = (farthest - start) / (static_cast<float>(frames) / 60.0f);
        EXPECT_NEAR(speed, 30.0f / 8.0f, 0.1f) << "as fast as at 16:9";
    }
    engine::Screen::Set(w0, h0);
}
