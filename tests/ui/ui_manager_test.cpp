// The window manager: loading on first opening, layers, the loading mask, the life check, failures.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/Log.h"
#include "ui/UIGenericWindow.h"
#include "ui/UIManager.h"
#include "ui/UIPointerHandler.h"
#include "ui/UiTestSupport.h"

using bwtest::Px;
using nlohmann::json;

namespace {

// Records its life cycle calls into a shared log.
std::vector<std::string> gLife;
// Each override runs the base part first and logs afterwards, so an entry means that stage has
// finished. The log lies outside the class because instances are created from JSON and destroyed
// by the manager, and the entries must outlast them.
class RecordingWindow : public UIGenericWindow {
public:
    void Init() override {
        UIGenericWindow::Init();
        gLife.push_back("Init:" + ClassName());
    }
    void OnOpen() override {
        UIGenericWindow::OnOpen();
        gLife.push_back("OnOpen:" + ClassName());
    }
    void OnClose() override {
        UIGenericWindow::OnClose();
        gLife.push_back("OnClose:" + ClassName());
    }
};
// Runs during static initialisation, before any test, so the type name in the JSON below can be
// resolved. The comma expression drops the result of Register and leaves true to initialise the
// constant.
const bool kRegistered = (engine::ComponentRegistry::Register<RecordingWindow>("RecordingWindow"), true);

// Describes a window that fills the screen. Its Image makes it catch the pointer, which the hit
// checks depend on, and lifeTime is the number of life checks it lasts once closed.
json WindowJson(const std::string& cls, const std::string& type, int lifeTime = 120, bool opening = false) {
    return {{"name", cls},
            {"components", {{{"type", "RectTransform"}, {"stretch", true}},
                            {{"type", "Image"}, {"color", {0, 0, 0, 0.5}}},
                            {{"type", "RecordingWindow"}, {"className", cls}, {"uIType", type}, {"lifeTime", lifeTime},
                             {"isOpening", opening}}}}};
}

// Builds a canvas with three layer roots and a mask, one window already in the scene, and
// templates for windows loaded by class name. Tests drive the manager directly and step frames to
// let loads finish.
class WindowManager : public bwtest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The log is global and would still hold the entries of the test before.
        gLife.clear();
        auto stretch = [](const std::string& n, json children = json::array()) {
            return json{{"name", n}, {"components", {{{"type", "RectTransform"}, {"stretch", true}}}}, {"children", children}};
        };
        json mask = {{"name", "LoadingMask"},
                     {"components", {{{"type", "RectTransform"}, {"stretch", true}}, {{"type", "Image"}, {"color", {0, 0, 0, 0}}}}},
                     {"children", {{{"name", "Text"}, {"components", {{{"type", "RectTransform"}}}}}}}};
        // UI_Placed is the only window present from the start and is marked open. It covers the
        // whole screen at the bottom layer, so tests that probe for free space must close it
        // first.
        Build(bwtest::CanvasJson("UICanvas", {stretch("BaseRoot", {WindowJson("UI_Placed", "BaseUI", 120, true)}),
                                              stretch("PopRoot"), stretch("GuideRoot"), mask}));
        Build({{"name", "Managers"}, {"children", {{{"name", "UIManager"}, {"components", {{{"type", "UIManager"}}}}}}}});
        // The short lives of 1 and 0 are the edge cases of the countdown. A class without a
        // template here, such as UI_NoSuchWindow, is one whose load fails.
        for (auto [cls, type, life] : {std::tuple{"UI_TestA", "BaseUI", 120}, {"UI_TestB", "PopUI", 120},
                                        {"UI_Guide", "GuideUI", 120}, {"UI_Main", "MainUI", 120}, {"UI_Short", "BaseUI", 1},
                                        {"UI_Zero", "BaseUI", 0}})
            eng->assets.AddTemplate(cls, engine::ObjectTemplate::Parse(cls, WindowJson(cls, type, life)));
        mgr = Find("UIManager")->GetComponent<UIManager>();
        mgr->Init();
        mgr->OnStart();
    }
    // The mask's image is transparent, so blocking shows in two other places: the image taking
    // raycasts and the text being active. Both must be on.
    bool MaskBlocks() const { return mgr->loadingMaskImage->raycastTarget && mgr->loadingMaskTextObject->activeSelf(); }
    // Opens a window and gives its load one frame to finish. The result is null if the load
    // failed, so callers check it.
    UIBase* Loaded(const std::string& cls) {
        mgr->OpenWindows(cls);
        Step();
        return mgr->GetWindows(cls);
    }
    int Count(const std::string& entry) const { return static_cast<int>(std::count(gLife.begin(), gLife.end(), entry)); }
    UIManager* mgr = nullptr;
};

TEST_F(WindowManager, ASceneWindowMarkedOpenStartsOpenAndIsRegistered) {
    EXPECT_EQ(gLife, (std::vector<std::string>{"Init:UI_Placed", "OnOpen:UI_Placed"}));
    UIBase* w = mgr->GetWindows("UI_Placed");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isOpening);
    EXPECT_EQ(w->panelRect->GetAnchoredPosition(), (engine::Vec2{0, 0}));
    EXPECT_FALSE(MaskBlocks()) << "the mask starts released";
}

TEST_F(WindowManager, TwoUnloadedWindowsOpenedBackToBackEachOpenUnderTheirOwnClassAndLayer) {
    std::vector<std::string> order;
    // The callback notes whether the window is open when it is handed over. The expected "closed"
    // pins the order: load, callback, then opening.
    mgr->OpenWindowsAsync("UI_TestA").Subscribe([&](UIBase* w) {
        order.push_back(w->ClassName() + (w->isOpening ? " open" : " closed"));
    }).AddTo(mgr->disposables());
    mgr->OpenWindows("UI_TestB");
    mgr->OpenWindows("UI_TestA");  // a second opening while it loads: no twin
    EXPECT_TRUE(MaskBlocks());
    EXPECT_TRUE(eng->input.IsPointerOverUI(Px(0, 0))) << "the mask catches touches while loading";
    EXPECT_EQ(mgr->GetWindows("UI_TestA"), nullptr) << "not in the table while loading";
    // Closing a window that is still loading does not cancel the opening: UI_TestA is open once
    // the load is done.
    mgr->CloseWindows("UI_TestA");
    Step(2);

    UIBase* a = mgr->GetWindows("UI_TestA");
    UIBase* b = mgr->GetWindows("UI_TestB");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->ClassName(), "UI_TestA");
    EXPECT_EQ(b->ClassName(), "UI_TestB");
    EXPECT_TRUE(a->isOpening && b->isOpening);
    EXPECT_EQ(a->gameObject()->parent()->name(), "BaseRoot");
    EXPECT_EQ(b->gameObject()->parent()->name(), "PopRoot");
    EXPECT_EQ(order, (std::vector<std::string>{"UI_TestA closed"})) << "the caller fills the window before it opens";
    // Two openings asked for UI_TestA while it loaded, and they share one instance, so Init runs
    // once.
    EXPECT_EQ(Count("Init:UI_TestA"), 1);
    EXPECT_EQ(mgr->GetCurrentPanel(), "UI_TestA") << "the opened window is in front of its layer";
    EXPECT_FALSE(MaskBlocks());
}

TEST_F(WindowManager, OpeningAndClosingMoveThePanelAndTheDrawingOrder) {
    UIBase* a = Loaded("UI_TestA");
    ASSERT_TRUE(a);
    // One and a half widths of 1920 put the panel 2880 units to the side, wholly off screen. A
    // closed window is moved there and kept, not destroyed.
    EXPECT_EQ(a->disablePosition, (engine::Vec2{1.5f * 1920, 0}));
    mgr->CloseWindows("UI_TestA");
    EXPECT_FALSE(a->isOpening);
    EXPECT_EQ(a->panelRect->GetAnchoredPosition(), a->disablePosition);
    EXPECT_EQ(a->gameObject()->SiblingIndex(), 0) << "behind its layer";
    EXPECT_EQ(HitName(Px(0, 0)), "UI_Placed") << "the closed window no longer covers the screen";

    // Reopening an open window renews its subscriptions only.
    mgr->OpenWindows("UI_TestA");
    UIBase* placed = mgr->GetWindows("UI_Placed");
    // Reopening UI_TestA has put it in front again, leaving UI_Placed at index 0. UI_Placed is
    // already open, so opening it once more must not raise it.
    mgr->OpenWindows("UI_Placed");
    EXPECT_EQ(placed->gameObject()->SiblingIndex(), 0) << "an open window stays where it is in its layer";
    // A subscription is planted in the window's own group; opening the open window again must
    // clear it, or each reopening would pile up another set.
    engine::Engine::Get().scheduler.EveryFrame([] {}).AddTo(a->comp);
    EXPECT_EQ(a->comp.Count(), 1u);
    mgr->OpenWindows("UI_TestA");
    EXPECT_EQ(a->comp.Count(), 0u);
    EXPECT_EQ(a->panelRect->GetAnchoredPosition(), a->enablePosition);
}

TEST_F(WindowManager, ClosedWindowsCountDownAndAreDestroyedExceptMainWindows) {
    // A closed window is destroyed by the check that brings its life to 0: a life of 120 survives
    // 119 checks and goes at the 120th. Lives of 1 and 0 both end at the first.
    struct Case {
        const char* cls;
        bool close;
        int survivesChecks;  // -1: never destroyed
    } cases[] = {{"UI_TestA", true, 119}, {"UI_Short", true, 0}, {"UI_Zero", true, 0},
                 {"UI_Main", true, -1},   {"UI_Main", false, -1}, {"UI_TestB", false, -1}};
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.cls) + (c.close ? " closed" : " open"));
        ASSERT_TRUE(Loaded(c.cls));
        if (c.close) mgr->CloseWindows(c.cls);
        // 300 checks, more than twice the longest life in the fixture, stand in for "never".
        int checks = c.survivesChecks < 0 ? 300 : c.survivesChecks;
        for (int i = 0; i < checks; ++i) mgr->CheckWindowLife();
        // The checks are called by hand and only a few frames are stepped, far fewer than the 60
        // of one second, so the manager's own timed check does not add to the count.
        Step();
        EXPECT_NE(mgr->GetWindows(c.cls), nullptr);
        if (c.survivesChecks < 0) {
            mgr->CloseWindows(c.cls);
            continue;
        }
        mgr->CheckWindowLife();
        // The frame after the last check lets the destruction take effect before the scene is
        // searched.
        Step();
        EXPECT_EQ(mgr->GetWindows(c.cls), nullptr);
        EXPECT_EQ(Find(c.cls), nullptr) << "the instance is destroyed";
    }
}

TEST_F(WindowManager, AClosedWindowIsNotResetByASecondCloseAndLoadsAgainAfterDestruction) {
    UIBase* a = Loaded("UI_TestA");
    mgr->CloseWindows("UI_TestA");
    for (int i = 0; i < 50; ++i) mgr->CheckWindowLife();
    mgr->CloseWindows("UI_TestA");
    // 50 checks leave 70 of the 120. A second close that restarted the countdown would show 120
    // here, and the 70 checks below would not be enough to destroy the window.
    EXPECT_EQ(a->currentLifeTime, 70);
    for (int i = 0; i < 70; ++i) mgr->CheckWindowLife();
    Step();
    EXPECT_EQ(mgr->GetWindows("UI_TestA"), nullptr);

    gLife.clear();
    UIBase* again = Loaded("UI_TestA");
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isOpening);
    EXPECT_EQ(gLife, (std::vector<std::string>{"Init:UI_TestA", "OnOpen:UI_TestA"})) << "a fresh instance, initialised again";
}

TEST_F(WindowManager, TheLifeCheckRunsEverySecondOfGameTime) {
    UIBase* a = Loaded("UI_TestA");
    mgr->CloseWindows("UI_TestA");
    int before = a->currentLifeTime;
    // Three seconds at 60 frames each, with one frame more so that the third check is surely
    // reached.
    Step(3 * 60 + 1);
    EXPECT_EQ(a->currentLifeTime, before - 3);
    eng->time.timeScale = 0;
    Step(120);
    EXPECT_EQ(a->currentLifeTime, before - 3) << "paused time stops the countdown";
}

TEST_F(WindowManager, AFailedLoadIsLoggedAndReleasesTheMask) {
    engine::LogCapture log;
    // UI_Placed would itself catch the pointer all over the screen, and the check that nothing
    // blocks touches could not tell it from the mask.
    mgr->CloseWindows("UI_Placed");
    mgr->OpenWindows("UI_NoSuchWindow");
    EXPECT_TRUE(MaskBlocks());
    Step(2);
    EXPECT_FALSE(MaskBlocks());
    EXPECT_FALSE(eng->input.IsPointerOverUI(Px(700, 0))) << "nothing keeps blocking touches";
    EXPECT_EQ(mgr->GetWindows("UI_NoSuchWindow"), nullptr);
    EXPECT_TRUE(log.ContainsFragment(engine::LogLevel::Error, "UI_NoSuchWindow"));
    // A failure does not get in the way of the next opening.
    EXPECT_NE(Loaded("UI_Guide"), nullptr);
    EXPECT_EQ(mgr->GetWindows("UI_Guide")->gameObject()->parent()->name(), "GuideRoot");
}

TEST_F(WindowManager, ClosingOrGettingAnUnloadedWindowAnswersNone) {
    engine::LogCapture log;
    // Closing an unknown window answers null and logs an error, but neither this nor GetWindows
    // starts a load; the three frames below would let one finish.
    EXPECT_EQ(mgr->CloseWindows("UI_TestA"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "UI_TestA 此字段UI没有在字典中存在"));
    EXPECT_EQ(mgr->GetWindows("UI_TestA"), nullptr);
    Step(3);
    EXPECT_EQ(Find("UI_TestA"), nullptr) << "getting never loads";
}

TEST_F(WindowManager, PointerHandlerCallbacksRunAtPressAndRelease) {
    // The box goes under GuideRoot, which is drawn in front of BaseRoot, so it gets the touch
    // before the full-screen UI_Placed.
    Build(bwtest::BoxJson("Jump", 0, -300, 200, 200, {{{"type", "UIPointerHandler"}}}), Find("GuideRoot"));
    auto* h = Find("Jump")->GetComponent<UIPointerHandler>();
    std::string log;
    h->downCallBack = [&] { log += "down "; };
    TouchDown(Px(0, -300));
    EXPECT_EQ(log, "down ");
    // No release callback is set yet, so this release must pass without effect. The tap after it
    // adds one press and one release, giving "down down up".
    TouchUp(Px(0, -300));
    h->upCallBack = [&] { log += "up"; };
    Tap(Px(0, -300));
    EXPECT_EQ(log, "down down up");
}

}  // namespace
