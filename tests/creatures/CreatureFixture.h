#pragma once
// The game booted headless with the shipped templates, a floor, and a level game running with the
// player character standing at the start point. Listens to the events the player publishes for the
// HUD, and taps the world through the input the way a finger does.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/GlobalEvent.h"
#include "creatures/Player.h"
#include "creatures/PlayerManager.h"
#include "data/UserDataService.h"
#include "engine/input/Input.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "tests/world/blocks_fixture.h"
#include "ui/UIManager.h"
#include "world/MapService.h"

namespace creaturetest {

class CreatureFixture : public worldtest::WorldFixture {
  protected:
    void SetUp() override {
        WorldFixture::SetUp();
        manager = launcher().GetManager<PlayerManager>();
        player = manager ? manager->GetPlayer() : nullptr;
        ASSERT_TRUE(player) << "the start scene has no player character";
        for (int i = 0; i < 10 && manager->isInit; ++i) Step();
        ASSERT_FALSE(manager->isInit) << "the player was never prepared";
        user = launcher().GetService<UserDataService>();
        mapService = launcher().GetService<MapService>();
        launcher().GetManager<UIManager>()->CloseWindows("UI_Menu");
        user->ClearItemData(false);
        user->ClearItemData(true);
        ListenAsHud();
    }

    // Takes the place of the HUD's listeners of the events the player publishes. The HUD, once its
    // window opens, registers its own; tests that open it call this again afterwards.
    void ListenAsHud() {
        GlobalEvent& bus = GlobalEvent::Ins();
        bus.AddEvent(eGlobalEvent::UI_GameProcessing_UpdatePlayerHPShow, CallBack<float>([this](float f) { hpShown = f; }));
        bus.AddEvent(eGlobalEvent::UI_GameProcessing_UpdateSleepButtonActive,
                     CallBack<bool>([this](bool b) { sleepButton = b; }));
        bus.AddEvent(eGlobalEvent::UI_GameProcessing_UpdateIgniteTNTButtonActive,
                     CallBack<bool>([this](bool b) { igniteButton = b; }));
        bus.AddEvent(eGlobalEvent::UI_GameProcessing_PlayerInputActive,
                     CallBack<bool, std::string>([this](bool b, std::string text) { signBox = {b, text}; }));
    }

    // A floor of dirt whose top is at y = -0.5, and a game running with the player on it at x.
    void StartLevel(float x = 0, bool sandBox = false) {
        Floor(-8, 12, -1);
        game->GameProcessing(sandBox);
        player->ReSetState();
        player->ReSetPoition({x, -0.5f, 0});
        Step(3);
        ListenAsHud();
    }
    void Select(int32_t itemID, int32_t count = 1) {
        user->ClearItemData(game->isSandBox);
        if (itemID >= 0) user->AddItem(itemID, count);
        user->SetCurrentSelectItemID(0);
    }
    int32_t SelectedCount() { return user->GetCurrentSelectItemData().count; }
    // A finger down on a world point this frame and up the next.
    void TapWorld(engine::Vec2 p) {
        engine::Vec2 screen = engine::Camera::main()->WorldToScreen(p);
        engine().input.FeedTouch(0, engine::TouchPhase::Began, screen);
        Step();
        engine().input.FeedTouch(0, engine::TouchPhase::Ended, screen);
        Step();
    }
    BaseBlock* BlockAt(engine::Vec2 cell) {
        for (BaseBlock* b : Blocks())
            if (b->active && engine::Vec2::Distance(b->gameObject()->position().xy(), cell) < 0.01f) return b;
        return nullptr;
    }
    std::string PlayerAnimation() { return player->animator ? player->animator->currentState() : std::string(); }
    // A shipped creature standing still at x on the floor.
    template <class T = OrganismBase> T* StillCreature(ePoolType kind, float x) {
        T* c = Spawn<T>(kind, {x, -0.5f});
        if (c) c->idleDurction = 1e6f;
        return c;
    }

    PlayerManager* manager = nullptr;
    Player* player = nullptr;
    UserDataService* user = nullptr;
    MapService* mapService = nullptr;
    std::optional<float> hpShown;
    std::optional<bool> sleepButton, igniteButton;
    std::optional<std::pair<bool, std::string>> signBox;
};

} // namespace creaturetest
