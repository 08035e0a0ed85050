// The interface at the window sizes players use: a tall phone-like window, a very wide and low one,
// and a full desktop screen. Every window is opened where the game opens it, and every control it
// shows must lie inside the screen; the hotbar must be whole even in the narrow window. Closed windows
// wait off the screen, also after the window changed size (they used to come back into a wider
// window and hide the world behind them). The scenery of the sky passes behind the interface.
#include <sstream>

#include <SDL.h>
#include <gtest/gtest.h>

#include "WindowWalk.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "app/HeadlessScreen.h"
#include "engine/render/Camera.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "ui/UI_Settings.h"
#include "world/BackGroupManager.h"

namespace {

using bwtest::WalkEntry;
using bwtest::Where;

struct Size {
    int w, h;
    Language language;
};

std::string SizeName(const ::testing::TestParamInfo<Size>& p) {
    return std::to_string(p.param.w) + "x" + std::to_string(p.param.h) +
           (p.param.language == Language::CN ? "_CN" : "_EN");
}


struct SizesFixture : bwtest::WindowWalkFixture {
    void BootAt(int w, int h, Language language) {
        GameSettings::Get().windowWidth = w;
        GameSettings::Get().windowHeight = h;
        GameSettings::Get().language = language;
        BootGame();
        FloorUnderStartPoint();
        ASSERT_EQ(engine::Screen::width, w);
        ASSERT_EQ(engine::Screen::height, h);
    }
    static engine::Rect ScreenRect() {
        return {0, 0, static_cast<float>(engine::Screen::width), static_cast<float>(engine::Screen::height)};
    }
    static bool Inside(const engine::Rect& r, const engine::Rect& in, float slack = 1.0f) {
        return r.x >= in.x - slack && r.y >= in.y - slack && r.x + r.w <= in.x + in.w + slack &&
               r.y + r.h <= in.y + in.h + slack;
    }
    // The clipping list a control sits in, if any.
    static engine::RectTransform* ClipOf(engine::GameObject* o) {
        for (engine::GameObject* p = o->parent(); p; p = p->parent())
            if (p->GetComponent<engine::RectMask>()) return p->GetComponent<engine::RectTransform>();
        return nullptr;
    }
    static std::string PathIn(UIBase* w, engine::GameObject* o) {
        std::string path;
        for (; o && o != w->gameObject(); o = o->parent()) path = "/" + o->name() + path;
        return path;
    }
    static std::string Describe(const engine::Rect& r) {
        std::ostringstream s;
        s << "(" << r.x << ", " << r.y << ") " << r.w << "x" << r.h;
        return s.str();
    }
    // The shown controls of a window that are not wholly on the screen. A control in a scrolling
    // list counts where the list shows it; the list's own window must then be on the screen.
    std::vector<std::string> ControlsOffScreen(UIBase* w) {
        std::vector<std::string> out;
        engine::Rect screen = ScreenRect();
        for (engine::Selectable* s : w->gameObject()->GetComponentsInChildren<engine::Selectable>(false)) {
            auto* rt = s->gameObject()->GetComponent<engine::RectTransform>();
            if (!rt) continue;
            engine::Rect r = rt->GetScreenRect();
            if (r.w <= 0 || r.h <= 0) continue;
            engine::Rect bounds = screen;
            if (engine::RectTransform* clip = ClipOf(s->gameObject())) {
                engine::Rect c = clip->GetScreenRect();
                if (!Inside(c, screen)) {
                    out.push_back(PathIn(w, clip->gameObject()) + " (a list) at " + Describe(c));
                    continue;
                }
                if (!r.Overlaps(c)) continue; // scrolled out of the list
                continue;                     // clipped by the list, which is on the screen
            }
            if (!Inside(r, bounds)) out.push_back(PathIn(w, s->gameObject()) + " at " + Describe(r));
        }
        return out;
    }
};

struct WindowSizes : SizesFixture, ::testing::WithParamInterface<Size> {};

// Scenery put right behind a control: where both draw, the control's picture must stay as it is
// without the scenery (the interface is in front), not turn into the scenery's.
struct InFront : SizesFixture {
    std::vector<uint32_t> Frame(HeadlessScreen& screen) {
        EXPECT_TRUE(screen.Draw());
        SDL_Surface* px = screen.renderer()->ReadPixels();
        std::vector<uint32_t> out;
        if (!px) return out;
        for (int y = 0; y < px->h; ++y) {
            auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(px->pixels) + y * px->pitch);
            out.insert(out.end(), row, row + px->w);
        }
        SDL_FreeSurface(px);
        return out;
    }
    struct Share {
        int both = 0;        // pixels where the control and the scenery both draw
        float control = 0;   // of those, the share that still shows the control as it is alone
        float scenery = 0;   // the share that shows the scenery as it is alone
    };
    Share Behind(engine::GameObject* control, engine::GameObject* scenery) {
        HeadlessScreen screen;
        engine::Rect r = control->GetComponent<engine::RectTransform>()->GetScreenRect();
        engine::Vec2 c = engine::Camera::main()->ScreenToWorld(r.Center());
        scenery->SetPosition({c.x, c.y, scenery->position().z});
        auto frame = [&](bool withControl, bool withScenery) {
            control->SetActive(withControl);
            scenery->SetActive(withScenery);
            return Frame(screen);
        };
        std::vector<uint32_t> none = frame(false, false), onlyControl = frame(true, false),
                              onlyScenery = frame(false, true), both = frame(true, true);
        Share out;
        int onControl = 0, onScenery = 0;
        const int w = engine::Screen::width, h = engine::Screen::height;
        for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(h, static_cast<int>(r.y + r.h)); ++y)
            for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(w, static_cast<int>(r.x + r.w)); ++x) {
                size_t i = static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) + static_cast<size_t>(x);
                if (none[i] == onlyControl[i] || none[i] == onlyScenery[i] || onlyControl[i] == onlyScenery[i])
                    continue;
                ++out.both;
                onControl += both[i] == onlyControl[i];
                onScenery += both[i] == onlyScenery[i];
            }
        if (out.both > 0) {
            out.control = static_cast<float>(onControl) / static_cast<float>(out.both);
            out.scenery = static_cast<float>(onScenery) / static_cast<float>(out.both);
        }
        return out;
    }
};

TEST_F(InFront, TheLogoHidesTheDragonAndThePauseButtonTheSunAtEverySize) {
    BootAt(1280, 720, Language::EN);
    auto* bg = launcher().GetManager<BackGroupManager>();
    ASSERT_TRUE(bg && bg->dragon && bg->sun);
    for (auto [w, h] : {std::pair{500, 700}, std::pair{1280, 360}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        engine::Screen::Set(w, h);
        GoTo(Where::Menu);
        engine::GameObject* logo = menu->gameObject()->FindDeep("Logo");
        ASSERT_NE(logo, nullptr);
        Share dragon = Behind(logo, bg->dragon);
        logo->SetActive(true);
        bg->dragon->SetActive(false);
        EXPECT_GT(dragon.both, 100) << "the dragon is behind the logo";
        EXPECT_GT(dragon.control, 0.9f) << "the logo shows over the dragon";
        EXPECT_LT(dragon.scenery, 0.01f) << "the dragon does not cover the logo";

        GoTo(Where::Sandbox);
        UIBase* hud = ui->GetWindows("UI_GameProcessing");
        ASSERT_TRUE(hud && hud->isOpening);
        engine::GameObject* pause = hud->gameObject()->FindDeep("pauseButton");
        ASSERT_NE(pause, nullptr);
        // A new world is random: its hills, trees or creatures may stand in front of the sun at the
        // top of a short screen. Only the interface against the sky is asked about here.
        ASSERT_TRUE(map->mapRoot);
        map->mapRoot->SetActive(false);
        Share sun = Behind(pause, bg->sun->gameObject());
        map->mapRoot->SetActive(true);
        pause->SetActive(true);
        EXPECT_GT(sun.both, 50) << "the sun is behind the pause button";
        // The button's backing lets the sky through; its ring and sign stay whole (12% of the shared
        // pixels at each size), and none of them turns into the sun's.
        EXPECT_GT(sun.control, 0.05f) << "the pause button shows over the sun";
        EXPECT_LT(sun.scenery, 0.01f) << "the sun does not cover the pause button";
    }
    engine::Screen::Set(1280, 720);
}
struct WindowResize : SizesFixture {};

TEST_P(WindowSizes, EveryShownControlOfEveryWindowIsInsideTheScreen) {
    const Size size = GetParam();
    BootAt(size.w, size.h, size.language);
    // The settings window's other pages, each as its own entry.
    auto page = [this](UI_Settings::Page which, const char* part) {
        return [this, which, part] {
            ui->OpenWindows("UI_Settings");
            for (int i = 0; i < 10 && !IsOpen("UI_Settings"); ++i) Step();
            auto* w = ui->GetWindows<UI_Settings>();
            ASSERT_TRUE(w);
            w->ShowPage(which);
            ASSERT_TRUE(w->gameObject()->FindDeep(part)->activeSelf());
        };
    };
    std::vector<WalkEntry> entries = EveryWindow();
    entries.push_back({"UI_Settings", Where::Level, page(UI_Settings::Page::Keys, "keysPage")});
    entries.push_back({"UI_Settings", Where::Menu, page(UI_Settings::Page::Pad, "padPage")});
    for (const std::string& name : NotWalked(entries)) ADD_FAILURE() << name << " is not checked at this size";

    int controls = 0;
    for (const WalkEntry& e : entries) {
        SCOPED_TRACE(e.window);
        BringUp(e);
        Step(40); // openings that slide or grow have settled
        UIBase* w = ui->GetWindows(e.window);
        ASSERT_TRUE(w && w->isOpening) << "did not open";
        for (const std::string& off : ControlsOffScreen(w)) ADD_FAILURE() << off << " is not inside the screen";
        controls += static_cast<int>(w->gameObject()->GetComponentsInChildren<engine::Selectable>(false).size());
    }
    EXPECT_GT(controls, 80);

    // The hotbar's seven slots, whole.
    GoTo(Where::Level);
    UIBase* hud = ui->GetWindows("UI_GameProcessing");
    ASSERT_TRUE(hud && hud->isOpening);
    for (int i = 0; i < 7; ++i) {
        std::string name = "ItemListItem_" + std::to_string(i);
        engine::GameObject* slot = hud->gameObject()->FindDeep(name);
        ASSERT_NE(slot, nullptr) << name;
        engine::Rect r = slot->GetComponent<engine::RectTransform>()->GetScreenRect();
        EXPECT_TRUE(Inside(r, ScreenRect())) << name << " at " << Describe(r);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowSizes,
                         ::testing::Values(Size{500, 700, Language::EN}, Size{500, 700, Language::CN},
                                           Size{1280, 360, Language::EN}, Size{1280, 360, Language::CN},
                                           Size{1920, 1080, Language::EN}, Size{1920, 1080, Language::CN}),
                         SizeName);

// A window that opens at one size and is made wider or narrower: every closed window stays off the
// screen, so nothing stands between the player and the world.
TEST_F(WindowResize, ClosedWindowsStayOffTheScreenWhenTheWindowChangesSize) {
    BootAt(1280, 720, Language::EN);
    GoTo(Where::Level);
    for (const char* name : {"UI_Packer", "UI_GamePause", "UI_HelpMenu"}) {
        ui->OpenWindows(name);
        for (int i = 0; i < 20 && !IsOpen(name); ++i) Step();
        ui->CloseWindows(name);
    }
    Step();
    for (auto [w, h] : {std::pair{1280, 360}, std::pair{500, 700}, std::pair{1920, 1080}, std::pair{2560, 400}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        engine::Screen::Set(w, h);
        Step(2);
        int closed = 0;
        for (auto& [name, ref] : ui->allUIBase) {
            UIBase* b = ref.Get();
            if (!b || b->isOpening || !b->panelRect) continue;
            ++closed;
            engine::Rect r = b->panelRect->GetScreenRect();
            EXPECT_FALSE(r.Overlaps(ScreenRect())) << name << " (closed) shows at " << Describe(r);
        }
        EXPECT_GE(closed, 4);
    }
    engine::Screen::Set(1280, 720);
}

} // namespace
