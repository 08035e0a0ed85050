// Every window template, opened where the game opens it (the menu, a level, a sandbox world, or at the
// end of one), with every button that is shown there pressed once. A press must never try to open a
// window that has no class or no template: that is a dead button for the player.
#include <filesystem>
#include <functional>
#include <set>

#include <gtest/gtest.h>

#include "WindowWalk.h"
#include "engine/ui/Button.h"
#include "ui/UI_LevelMap.h"

namespace {

using bwtest::kNotWindows;
using bwtest::Where;
using bwtest::WindowWalkFixture;



struct Entry {
    const char* window;
    Where where;
    // How the game brings the window up there; empty: opened by class.
    std::function<void()> bringUp;
    bool waitsForButtons = false;
};

struct NoDeadButton : WindowWalkFixture {
    UIBase* BringUp(const Entry& e) {
        data->gold = 0;
        GoTo(e.where);
        if (e.bringUp)
            e.bringUp();
        else
            ui->OpenWindows(e.window);
        for (int i = 0; i < 20 && !IsOpen(e.window); ++i) Step();
        if (e.waitsForButtons) StepSeconds(bms->bmsConfig.wxButtomMT / 1000.0f + 0.5f);
        UIBase* w = ui->GetWindows(e.window);
        return w && w->isOpening ? w : nullptr;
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
    auto finishLevel = [this](int level, bool win) { return FinishLevel(level, win); };
    auto finishReplay = [this](bool win) { return FinishReplay(win); };
    auto dieInSandbox = [this] { DieInSandbox(); };
    const std::vector<Entry> entries = {
        {"UI_Menu", Where::Menu, [] {}},
        {"UI_SelectModeMenu", Where::Menu, {}},
        {"UI_SandBoxTreasureMenu", Where::Menu, {}},
        {"UI_Confirm", Where::Menu, {}},
        {"UI_GoldNotEnough", Where::Menu, {}},
        {"UI_DataError", Where::Menu, {}},
        {"UI_HelpMenu", Where::Menu, {}},
        {"UI_SkinMenu", Where::Menu, {}},
        {"UI_Turntable", Where::Menu, {}},
        {"UI_TurntableReward", Where::Menu, {}},
        {"UI_DebugMenu", Where::Menu, {}},
        {"UI_Ownership", Where::Menu, {}},
        {"UI_LevelReStartMenu", Where::Menu, [this] {
             data->level = 51;
             menu->startButton->Click();
         }},
        {"UI_GameProcessing", Where::Level, [] {}},
        {"UI_GameProcessing", Where::Sandbox, [] {}},
        {"UI_Packer", Where::Level, {}},
        {"UI_Packer", Where::Sandbox, {}},
        {"UI_LevelTreasureMenu", Where::Level, {}},
        {"UI_GiftMenu", Where::Sandbox, {}},
        {"UI_GamePause", Where::Level, {}},
        {"UI_GuideMenu", Where::Level, {}},
        {"UI_GamePause", Where::Sandbox, {}},
        {"UI_Finished", Where::Level, finishLevel(3, true), true},
        {"UI_GameLose", Where::Level, finishLevel(3, false), true},
        {"UI_LevelCompleteMenu", Where::Level, finishLevel(50, true), true},
        {"UI_LevelMap", Where::Menu, {}},
        {"UI_Settings", Where::Menu, {}},
        {"UI_Settings", Where::Level, {}},
        {"UI_ReplayResult", Where::Level, finishReplay(true), true},
        {"UI_ReplayResult", Where::Level, finishReplay(false), true},
        {"UI_Rebirth", Where::Sandbox, dieInSandbox},
        {"UI_SandBoxLose", Where::Sandbox, [this, dieInSandbox] {
             dieInSandbox();
             Step(5);
             ui->OpenWindows("UI_SandBoxLose");
             ui->CloseWindows("UI_Rebirth");
         }},
    };

    // Every window template is walked somewhere.
    std::set<std::string> walked;
    for (const Entry& e : entries) walked.insert(e.window);
    for (const auto& f : std::filesystem::directory_iterator(std::filesystem::path(BW_SOURCE_DIR) / "assets/templates/ui")) {
        std::string name = f.path().stem().string();
        EXPECT_TRUE(kNotWindows.count(name) || walked.count(name)) << name << " is opened nowhere in this walk";
    }

    int presses = 0;
    for (const Entry& e : entries) {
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
