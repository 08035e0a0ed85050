// Every window template, opened where the game opens it (the menu, a level, a sandbox world, or at the
// end of one), with every button that is shown there pressed once. A press must never try to open a
// window that has no class or no template: that is a dead button for the player.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WindowWalk.h"
#include "engine/ui/Button.h"

namespace {

using bwtest::WalkEntry;
using bwtest::Where;
using bwtest::WindowWalkFixture;

struct NoDeadButton : WindowWalkFixture {
    UIBase* BringUp(const WalkEntry& e) {
        data->gold = 0;
        return WindowWalkFixture::BringUp(e);
    }
    static std::vector<engine::Button*> ShownButtons(UIBase* w) {
        std::vector<engine::Button*> out;
        for (engine::Button* b : w->gameObject()->GetComponentsInChildren<engine::Button>(false))
            if (b->interactable()) out.push_back(b);
        return out;
    }
    static std::string PathIn(UIBase* w, engine::GameObject* o) {
        std::string path;
        for (; o && o != w->gameObject(); o = o->parent()) path = "/" + o->name() + path;
        return path;
    }
    // The dead ends logged since the last Clear.
    std::vector<std::string> DeadEnds() const {
        std::vector<std::string> out;
        for (const std::string& t : log.Texts(engine::LogLevel::Error)) {
            bool dead = t.find("窗口模板加载失败") != std::string::npos || t.find("没有窗口组件") != std::string::npos;
            if (dead) out.push_back(t);
        }
        return out;
    }
};

TEST_F(NoDeadButton, EveryShownButtonOfEveryWindowLeadsSomewhere) {
    BootGame();
    FloorUnderStartPoint();
    std::vector<WalkEntry> entries = EveryWindow();
    entries.push_back({"UI_Settings", Where::Level, {}});

    for (const std::string& name : NotWalked(entries)) ADD_FAILURE() << name << " is opened nowhere in this walk";

    int presses = 0;
    for (const WalkEntry& e : entries) {
        SCOPED_TRACE(e.window);
        log.Clear();
        UIBase* w = BringUp(e);
        ASSERT_NE(w, nullptr) << "did not open";
        EXPECT_TRUE(DeadEnds().empty()) << DeadEnds().front();
        std::vector<std::string> paths;
        for (engine::Button* b : ShownButtons(w)) paths.push_back(PathIn(w, b->gameObject()));
        for (const std::string& path : paths) {
            SCOPED_TRACE(path);
            w = BringUp(e);
            ASSERT_NE(w, nullptr);
            engine::GameObject* o = w->gameObject()->Find(path.substr(1));
            auto* b = o ? o->GetComponent<engine::Button>() : nullptr;
            if (!b || !b->gameObject()->activeInHierarchy()) continue; // shown only at the first opening
            log.Clear();
            b->Click();
            Step(5);
            std::vector<std::string> dead = DeadEnds();
            EXPECT_TRUE(dead.empty()) << "the press led to: " << dead.front();
            ++presses;
        }
    }
    RecordProperty("presses", presses);
    EXPECT_GT(presses, 60);
}

} // namespace
