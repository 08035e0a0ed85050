#pragma once
// What the walks over every window share (every button pressed, Esc in every window, every window at
// every size): where a window is brought up, and how a game is ended to bring up a result window.
#include <functional>
#include <set>
#include <string>

#include "MenuFixture.h"
#include "ui/UI_LevelMap.h"

namespace bwtest {

enum class Where { Menu, Level, Sandbox };

// Templates in the window folder that are item views inside windows, not windows.
inline const std::set<std::string> kNotWindows = {"UI_CompositeItem", "UI_CompositeViewItem", "UI_TurntableItem",
                                                  "UI_SkinItem", "UI_LevelMapItem"};

struct WindowWalkFixture : MenuFixture {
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
