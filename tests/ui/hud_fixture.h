#pragma once
// The real game booted headless with a level (or sandbox) game running and its HUD open, plus a
// recorder of the bus events the HUD sends to the player character.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/BMSService.h"
#include "core/GameService.h"
#include "core/GlobalEvent.h"
#include "data/UserDataService.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "support/GameFixture.h"
#include "ui/UIManager.h"
#include "ui/UI_GameProcessing.h"
#include "ui/UI_Packer.h"

namespace bwtest {

class HudFixture : public GameFixture {
  protected:
    void StartGame(bool sandBox = false) {
        BootAndLoad();
        ui = launcher().GetManager<UIManager>();
        game = launcher().GetService<GameService>();
        data = launcher().GetService<UserDataService>();
        bms = launcher().GetService<BMSService>();
        ui->CloseWindows("UI_Menu");
        FloorUnderStartPoint();  // no world is built: the player character must not fall out
        game->GameProcessing(sandBox);
        for (int i = 0; i < 10 && !ui->GetWindows<UI_GameProcessing>(); ++i)
            Step();
        hud = ui->GetWindows<UI_GameProcessing>();
        ASSERT_NE(hud, nullptr) << "the HUD did not load";
        ASSERT_TRUE(hud->isOpening);
        Record();
    }
    // Listens to the events the player character would take.
    void Record() {
        auto& bus = GlobalEvent::Ins();
        for (eGlobalEvent e : {eGlobalEvent::PlayerJump, eGlobalEvent::PlayerStop, eGlobalEvent::PlayerAttack,
                               eGlobalEvent::PlayerSleep, eGlobalEvent::PlayerEdibleItem,
                               eGlobalEvent::PlayerIgniteTNT, eGlobalEvent::CheckPlayerWeapon})
            bus.AddEvent(e, [this, e] { ++count[e]; });
        bus.AddEvent<engine::Vec2>(eGlobalEvent::PlayerMove, [this](engine::Vec2 v) {
            ++count[eGlobalEvent::PlayerMove];
            moves.push_back(v);
        });
        bus.AddEvent<std::string>(eGlobalEvent::PlayerInputContent,
                                  [this](std::string s) { written.push_back(s); });
    }
    UI_Packer* OpenPacker() {
        ui->OpenWindows("UI_Packer");
        for (int i = 0; i < 10 && !ui->GetWindows<UI_Packer>(); ++i)
            Step();
        UI_Packer* p = ui->GetWindows<UI_Packer>();
        EXPECT_TRUE(p && p->isOpening);
        Step();
        return p;
    }
    // Screen centre of a named control inside a window.
    engine::Vec2 At(UIBase* window, const std::string& name) {
        engine::GameObject* o = window->gameObject()->FindDeep(name);
        EXPECT_NE(o, nullptr) << name;
        auto* rt = o ? o->GetComponent<engine::RectTransform>() : nullptr;
        return rt ? rt->GetScreenRect().Center() : engine::Vec2{};
    }
    // Screen pixels of a point given in canvas units from the lower-left corner.
    engine::Vec2 FromCanvas(engine::Vec2 canvas) const {
        engine::Vec2 size = ui->mainCanvas->size();
        return {canvas.x * engine::Screen::width / size.x, canvas.y * engine::Screen::height / size.y};
    }
    void Touch(int finger, engine::TouchPhase phase, engine::Vec2 p) {
        engine().input.FeedTouch(finger, phase, p);
        Step();
    }
    void Tap(engine::Vec2 p, int finger = 0) {
        Touch(finger, engine::TouchPhase::Began, p);
        Touch(finger, engine::TouchPhase::Ended, p);
        Step();
    }
    void Key(engine::Key k) {
        engine().input.FeedKey(k, true);
        Step();
        engine().input.FeedKey(k, false);
        Step();
    }
    void SetInventory(const std::vector<ItemData>& first) {
        auto& inv = data->CurrentModeItemData();
        for (auto& s : inv)
            s.SetDataEmpty();
        for (size_t i = 0; i < first.size() && i < inv.size(); ++i)
            inv[i] = first[i];
    }

    UIManager* ui = nullptr;
    GameService* game = nullptr;
    UserDataService* data = nullptr;
    BMSService* bms = nullptr;
    UI_GameProcessing* hud = nullptr;
    std::map<eGlobalEvent, int> count;
    std::vector<engine::Vec2> moves;
    std::vector<std::string> written;
};

} // namespace bwtest
