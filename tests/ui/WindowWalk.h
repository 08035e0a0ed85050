#pragma once
// What the walks over every window share (every button pressed, Esc in every window, every window at
// every size): where a window is brought up, and how a game is ended to bring up a result window.
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "ui/UI_LevelMap.h"

namespace bwtest {

enum class Where { Menu, Level, Sandbox };

// Templates in the window folder that are item views inside windows, not windows.
inline const std::set<std::string> kNotWindows = {"UI_CompositeItem", "UI_CompositeViewItem", "UI_TurntableItem",
                                                  "UI_SkinItem", "UI_LevelMapItem"};

// A window as a walk brings it up: where, and how the game opens it there (empty: opened by class).
struct WalkEntry {
    const char* window;
    Where where;
    std::function<void()> bringUp;
    bool waitsForButtons = false; // a result window shows its buttons after a delay
};

struct WindowWalkFixture : MenuFixture {
    // Every window, in each place the game opens it. A new window gets its row here (and in the Esc
    // walk, which says what Esc does in each).
    std::vector<WalkEntry> EveryWindow() {
        auto dieInSandbox = [this] { DieInSandbox(); };
        return {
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
            {"UI_Settings", Where::Menu, {}},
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
            {"UI_Finished", Where::Level, FinishLevel(3, true), true},
            {"UI_GameLose", Where::Level, FinishLevel(3, false), true},
            {"UI_LevelCompleteMenu", Where::Level, FinishLevel(50, true), true},
            {"UI_LevelMap", Where::Menu, {}},
            {"UI_ReplayResult", Where::Level, FinishReplay(true), true},
            {"UI_ReplayResult", Where::Level, FinishReplay(false), true},
            {"UI_Rebirth", Where::Sandbox, dieInSandbox},
            {"UI_SandBoxLose", Where::Sandbox, [this, dieInSandbox] {
                 dieInSandbox();
                 Step(5);
                 ui->OpenWindows("UI_SandBoxLose");
                 ui->CloseWindows("UI_Rebirth");
             }},
        };
    }
    // Goes where the entry's window is opened and brings it up; null when it did not open.
    UIBase* BringUp(const WalkEntry& e) {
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
    // The window templates that `walked` does not name (item views inside windows aside).
    static std::vector<std::string> NotWalked(const std::set<std::string>& walked) {
        std::vector<std::string> out;
        for (const auto& f : std::filesystem::directory_iterator(std::filesystem::path(BW_SOURCE_DIR) / "assets/templates/ui")) {
            std::string name = f.path().stem().string();
            if (!kNotWindows.count(name) && !walked.count(name)) out.push_back(name);
        }
        return out;
    }
    static std::vector<std::string> NotWalked(const std::vector<WalkEntry>& entries) {
        std::set<std::string> walked;
        for (const WalkEntry& e : entries) walked.insert(e.window);
        return NotWalked(walked);
    }

    // The main menu alone, a record at level 3, then a level or a new sandbox world started from it.
    void GoTo(Where where) {
        if (engine().time.timeScale != 1) ui->CloseWindows("UI_GamePause");
        if (game->gameState != eGameState::NotStarted) {
            game->GameNotStarted();
            Step(2);
        }
        for (const std::string& name : ui->OpenWindowNames())
            if (name != "UI_Menu") ui->CloseWindows(name);
        if (!IsOpen("UI_Menu")) ui->OpenWindows("UI_Menu");
        Step();
        data->level = 3;
        if (where == Where::Level) {
            menu->startButton->Click();
        } else if (where == Where::Sandbox) {
            maps->DeleteMapData();
            menu->StartSandBox();
        }
        Step(3);
    }
    // Plays `level` from the menu and ends it won or lost: its result window opens.
    std::function<void()> FinishLevel(int level, bool win) {
        return [this, level, win] {
            game->GameNotStarted();
            Step(2);
            data->level = level;
            menu->startButton->Click();
            Step(2);
            EndGame(win);
        };
    }
    // Replays level 2 from the level map of a record at level 3 and ends it won or lost.
    std::function<void()> FinishReplay(bool win) {
        return [this, win] {
            game->GameNotStarted();
            Step(2);
            data->level = 3;
            ui->OpenWindows<UI_LevelMap>();
            Step(2);
            ui->GetWindows<UI_LevelMap>()->Pick(2);
            Step(2);
            EndGame(win);
        };
    }
    // The player dies in a sandbox world that was never saved: the revive window opens.
    void DieInSandbox() {
        maps->DeleteMapData();
        game->GameFinished(false);
    }

  private:
    void EndGame(bool win) {
        if (win)
            map->LevelClear();
        else
            game->GameFinished(false);
    }
};

}  // namespace bwtest
