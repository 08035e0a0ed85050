#pragma once
// The whole game booted headless with the windows around play at hand: open a window and wait for its
// template, press its buttons as a player would, read the analytics events sent meanwhile.
#include <string>
#include <vector>

#include "ads/BMSService.h"
#include "ads/SDKManager.h"
#include "core/GameService.h"
#include "creatures/PlayerManager.h"
#include "data/SkinServices.h"
#include "data/UserDataService.h"
#include "engine/ui/Button.h"
#include "engine/util/Log.h"
#include "engine/util/PlayerPrefs.h"
#include "platform/AdServiceStandIn.h"
#include "support/GameFixture.h"
#include "ui/UIManager.h"
#include "ui/UI_Menu.h"
#include "world/MapManager.h"
#include "world/MapService.h"

namespace bwtest {

class MenuFixture : public GameFixture {
  protected:
    // The store stays open across boots unless let go; each test starts from an empty one.
    void TearDown() override {
        GameFixture::TearDown();
        engine::PlayerPrefs::Reset();
    }
    void BootGame() {
        BootAndLoad();
        TakeHandles();
    }
    // The game started again on the same data folder, as after quitting the program.
    void RestartGame() {
        app->NotifyQuit();
        app.reset();
        GlobalEvent::ResetInstance();
        engine::PlayerPrefs::Reset();
        AppOptions opts;
        opts.dataDir = dataDir.string();
        opts.headless = true;
        opts.settingsFile = (dataDir / "no-settings.json").string();
        app = std::make_unique<GameApp>(opts);
        std::string error;
        ASSERT_TRUE(app->Boot(&error)) << error;
        for (int i = 0; i < 30 && !GameLanuncher::Ins()->allProgramLoadDone; ++i) Step();
        ASSERT_TRUE(GameLanuncher::Ins()->allProgramLoadDone) << "start-up did not complete";
        TakeHandles();
    }
    void TakeHandles() {
        ui = launcher().GetManager<UIManager>();
        game = launcher().GetService<GameService>();
        user = launcher().GetService<UserDataService>();
        data = user->userData.get();
        maps = launcher().GetService<MapService>();
        map = launcher().GetManager<MapManager>();
        bms = launcher().GetService<BMSService>();
        skins = launcher().GetService<SkinServices>();
        menu = ui->GetWindows<UI_Menu>();
        // The player character is built elsewhere; the world only needs its object to place.
        auto* pm = launcher().GetManager<PlayerManager>();
        if (!pm->gameObject()->Find("Player")) engine::GameObject::Create("Player", pm->gameObject());
        Step(3); // the first skin figure arrives
        log.Clear();
    }

    // Opens a window by class and steps until its template has loaded and it is open.
    template <class T> T* Open() {
        ui->OpenWindows(T::kClassName);
        return WaitOpen<T>();
    }
    template <class T> T* WaitOpen() {
        for (int i = 0; i < 10 && !IsOpen(T::kClassName); ++i)
            Step();
        T* w = ui->GetWindows<T>();
        EXPECT_TRUE(w && w->isOpening) << T::kClassName << " did not open";
        return w;
    }
    bool IsOpen(const std::string& className) const {
        UIBase* w = ui->GetWindows(className);
        return w && w->isOpening;
    }
    // A press as the player makes it (nothing when disabled or hidden), then a frame for the answers.
    bool Press(engine::Button* b, int frames = 2) {
        EXPECT_NE(b, nullptr);
        bool done = b && b->Click();
        Step(frames);
        return done;
    }
    // The analytics events written since the last Clear, in order.
    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        const std::string prefix = "GA埋点: ";
        for (auto& t : log.Texts(engine::LogLevel::Error))
            if (t.rfind(prefix, 0) == 0) out.push_back(t.substr(prefix.size()));
        return out;
    }
    bool Sent(const std::string& event) const {
        for (auto& e : Events())
            if (e == event) return true;
        return false;
    }
    int RewardedRequests() const {
        int n = 0;
        for (auto& c : app->ads()->calls())
            n += c.method == "showRewardVideo";
        return n;
    }
    // A sandbox world saved as quitting it would leave it, with the menu open again.
    void SaveASandboxWorld() {
        menu->StartSandBox();
        Step(2);
        map->SaveCurrentMap();
        game->GameNotStarted();
        Step(2);
        ASSERT_TRUE(maps->HasMapData());
    }

    engine::LogCapture log;
    UIManager* ui = nullptr;
    GameService* game = nullptr;
    UserDataService* user = nullptr;
    UserData* data = nullptr;
    MapService* maps = nullptr;
    MapManager* map = nullptr;
    BMSService* bms = nullptr;
    SkinServices* skins = nullptr;
    UI_Menu* menu = nullptr;
};

} // namespace bwtest
