#pragma once
// Base of the windows around play (main menu, mode selection, results, revive, pause, confirm): finds
// the services and managers they call, binds buttons by name, opens and closes itself, and holds the
// game starts that several of them share.
#include <functional>
#include <string>

#include "core/CallBack.h"
#include "ui/UIBase.h"

namespace engine {
class Button;
class Text;
} // namespace engine
class BMSService;
class GameService;
class LanguageService;
class MapManager;
class MapService;
class PlayerManager;
class SkinServices;
class UserDataService;
struct UserData;

class UIGameWindow : public UIBase {
  public:
    void Init() override;

    void OpenSelf();
    void CloseSelf();

    // A new sandbox world: "EnterSandBox", a new world, the game on, both gifts available again with
    // no videos counted, and the main menu closed.
    void StartSandBox();
    // Leaves the running or ended game for the main menu, as the pause window's quit does: a sandbox
    // world is saved first (never a level's), the menu comes up, this window closes, and the remote
    // ad control hears of the return.
    void LeaveGameToMenu();

    GameService* gameService = nullptr;
    UserDataService* userDataService = nullptr;
    UserData* userData = nullptr;
    MapService* mapService = nullptr;
    MapManager* mapManager = nullptr;
    PlayerManager* playerManager = nullptr;
    LanguageService* languageService = nullptr;
    BMSService* bMSService = nullptr;
    SkinServices* skinServices = nullptr;

  protected:
    // The button of that name, with `onClick` on its click; logs when the template lacks it.
    engine::Button* BindButton(const std::string& path, std::function<void()> onClick);
    // Level mode at the player's level, as the menu starts it. When every map has been played it opens
    // the restart window instead and answers false.
    bool StartLevelAtPlayerLevel();
    // Runs `start` at once when no sandbox world is saved; otherwise asks first, with `start` as the
    // question's continue action.
    void ConfirmNewWorld(CallBack<> start);
    bool HasSavedWorld() const;
    // `fn` as an advertising or loading answer: it runs only while this window still exists.
    CallBack<> WhileAlive(std::function<void()> fn) const;
    int PlayerLevel() const;
    // The level on screen: the replayed one during a replay, else the record's.
    int PlayedLevel() const;
    // Replays an earlier level (the record's level is left as it is); the current level starts as
    // Play does. Levels outside the maps are ignored.
    void StartReplay(int level);
    static void GAEvent(const std::string& eventName);
    // The level as event names carry it: three digits, zero-padded.
    static std::string Padded(int level);
    // The line "causeText" of a window after a death says what killed the player (hidden when unknown).
    void ShowDeathCause();
    // Text `id` of the table with {0} filled in.
    std::string FormatText(int id, const std::string& arg) const;
    // Writes the player's gold into `text` and keeps it following every change for this opening.
    void ShowGoldLive(engine::Text* text);
};
