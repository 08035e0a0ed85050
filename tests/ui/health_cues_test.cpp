// Why health drops, as the player sees it: the hunger mark throbs at each hunger hit (the first one
// explained on the tips line), below a third of the health a warning points at the eat control (or
// names its key while the button is hidden), and
// the windows after a death name what killed the player.
#include "creatures/Player.h"
#include "creatures/PlayerManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/UI_GameLose.h"
#include "ui/UI_ItemListItem.h"
#include "ui/UI_Rebirth.h"
#include "ui/UI_SandBoxLose.h"
#include "ui/hud_fixture.h"
#include "world/MapManager.h"

namespace {

using Pointer = HUDHealthCues::Pointer;

class HealthCues : public bwtest::HudFixture {
  protected:
    void Begin(bool sandBox = false) {
        StartGame(sandBox);
        player = launcher().GetManager<PlayerManager>()->GetPlayer();
        ASSERT_NE(player, nullptr);
    }
    bool Shown(engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
    engine::GameObject* Part(const std::string& name) { return hud->gameObject()->FindDeep(name); }
    std::string Warning() {
        auto* t = Part("lowHealthWarning")->GetComponent<engine::Text>();
        return Shown(t) ? t->text() : "(hidden)";
    }
    // Sets the hit points through a hit of one, as the game lowers them.
    void SetHP(float hp, eDamageCause cause = eDamageCause::Monster) {
        player->currentHP = hp + 1;
        player->OnDamage(1, player->gameObject()->position(), 0, cause);
        Step();
    }
    template <class T> T* WaitFor() {
        for (int i = 0; i < 10 && !(ui->GetWindows<T>() && ui->GetWindows<T>()->isOpening); ++i)
            Step();
        T* w = ui->GetWindows<T>();
        EXPECT_TRUE(w && w->isOpening) << T::kClassName;
        return w;
    }
    std::string Cause(UIBase* window) {
        engine::GameObject* line = window ? window->gameObject()->FindDeep("causeText") : nullptr;
        if (!line) return "(no line)";
        return line->activeInHierarchy() ? line->GetComponent<engine::Text>()->text() : "(hidden)";
    }

    Player* player = nullptr;
};

TEST_F(HealthCues, TheHungerMarkThrobsAtEachHungerHitAndTheFirstOneIsExplained) {
    Begin();
    auto* mark = Part("hungerMark");
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->activeInHierarchy());
    EXPECT_FALSE(hud->healthCues.Pulsing());

    // The real drain: the first hunger hit comes after the survival interval.
    const float interval = launcher().GetManager<PlayerManager>()->surviveDamageInterval;
    StepSeconds(interval - 0.5f);
    EXPECT_FALSE(Shown(hud->tipsText));
    StepSeconds(0.6f);
    EXPECT_TRUE(hud->healthCues.Pulsing());
    EXPECT_GT(mark->localScale().x, 1.1f);
    ASSERT_TRUE(Shown(hud->tipsText));
    EXPECT_EQ(hud->tipsText->text(), "Hunger takes 1 HP every 5 s: eat to heal");

    StepSeconds(HUDHealthCues::kPulseSeconds + 0.1f);
    EXPECT_FALSE(hud->healthCues.Pulsing());
    EXPECT_FLOAT_EQ(mark->localScale().x, 1);

    // A monster's blow is not hunger; a later hunger hit throbs again without repeating the tips.
    SetHP(15, eDamageCause::Monster);
    EXPECT_FALSE(hud->healthCues.Pulsing());
    StepSeconds(3.1f); // the tips line goes
    SetHP(14, eDamageCause::Starved);
    EXPECT_TRUE(hud->healthCues.Pulsing());
    EXPECT_FALSE(Shown(hud->tipsText));
}

TEST_F(HealthCues, BelowAThirdOfHealthAWarningPointsAtTheEatControl) {
    Begin();
    // 301 is food, 12 a log.
    struct Case {
        const char* name;
        std::vector<ItemData> inventory;
        float hp; // of 20
        std::string warning;
        Pointer pointer;
        int slot; // the slot pointed at, -1 for the eat button or none
    } cases[] = {
        {"food in hand", {{301, 2}, {12, 1}}, 6, "Low health! Eat something", Pointer::EatButton, -1},
        {"food in the hotbar", {{12, 1}, {}, {301, 1}}, 6, "Low health! Pick your food, then eat", Pointer::FoodSlot, 2},
        {"no food", {{12, 1}}, 2, "Low health! Hunt animals for food", Pointer::None, -1},
        {"a third and more", {{301, 2}}, 7, "(hidden)", Pointer::None, -1},
    };
    auto* finger = Part("eatPointer");
    ASSERT_NE(finger, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetInventory(c.inventory);
        Tap(At(hud, "ItemListItem_0"));
        SetHP(c.hp);
        Step(2);
        EXPECT_EQ(Warning(), c.warning);
        EXPECT_EQ(hud->healthCues.PointingAt(), c.pointer);
        EXPECT_EQ(finger->activeInHierarchy(), c.pointer != Pointer::None);
        if (c.pointer == Pointer::None) continue;
        // The finger hangs over its target, pointing down at it.
        auto* target = c.slot >= 0 ? hud->items[static_cast<size_t>(c.slot)]->gameObject() : hud->edibleItemButton->gameObject();
        const engine::Rect t = engine::RectTransform::Of(*target)->GetScreenRect();
        const engine::Rect f = engine::RectTransform::Of(*finger)->GetScreenRect();
        EXPECT_NEAR(f.Center().x, t.Center().x, 1.0f);
        EXPECT_GE(f.y, t.y + t.h - 0.5f) << "above the target";
        EXPECT_LT(f.y, t.y + t.h + 40);
    }
    // A layout that hides the eat button: with food in hand the warning names the eat key (which
    // still eats), and points at the button again once it shows.
    SetInventory({{301, 2}, {12, 1}});
    Tap(At(hud, "ItemListItem_0"));
    SetHP(6);
    Step(2);
    EXPECT_EQ(Warning(), "Low health! Eat something");
    hud->edibleItemButton->gameObject()->SetActive(false);
    Step(2);
    EXPECT_EQ(Warning(), "Low health! Press Q to eat");
    EXPECT_EQ(hud->healthCues.PointingAt(), Pointer::EatKey);
    EXPECT_FALSE(finger->activeInHierarchy());
    const int eaten = count[eGlobalEvent::PlayerEdibleItem];
    Key(engine::Key::Q);
    EXPECT_EQ(count[eGlobalEvent::PlayerEdibleItem], eaten + 1);
    hud->edibleItemButton->gameObject()->SetActive(true);
    Step(2);
    EXPECT_EQ(Warning(), "Low health! Eat something");
    EXPECT_EQ(hud->healthCues.PointingAt(), Pointer::EatButton);
    // The hand on a log with the button hidden: the key would not eat, so the hotbar's food is named.
    Tap(At(hud, "ItemListItem_1"));
    hud->edibleItemButton->gameObject()->SetActive(false);
    Step(2);
    EXPECT_EQ(Warning(), "Low health! Pick your food, then eat");

    // Eating back above a third clears the warning.
    SetInventory({{301, 2}});
    Tap(At(hud, "ItemListItem_0"));
    SetHP(5);
    EXPECT_TRUE(hud->healthCues.Warning());
    SetHP(9);
    Step();
    EXPECT_EQ(Warning(), "(hidden)");
    EXPECT_FALSE(finger->activeInHierarchy());
}

TEST_F(HealthCues, TheWindowsAfterADeathNameWhatKilledThePlayer) {
    Begin();
    // A level lost to a monster, then to a fall; a level ended without a death names nothing.
    player->OnDamage(100, player->gameObject()->position(), 0, eDamageCause::Monster);
    auto* lost = WaitFor<UI_GameLose>();
    EXPECT_EQ(Cause(lost), "A monster got you");

    lost->GameReSet();
    Step(3);
    ASSERT_TRUE(game->IsProcessing());
    EXPECT_EQ(player->DeathCause(), eDamageCause::None) << "a new game forgets the last death";
    player->gameObject()->SetPosition({0, launcher().GetManager<MapManager>()->deadZoneY - 1, 0});
    lost = WaitFor<UI_GameLose>();
    EXPECT_EQ(Cause(lost), "You fell out of the world");

    lost->GameReSet();
    Step(3);
    game->GameFinished(false);
    lost = WaitFor<UI_GameLose>();
    EXPECT_EQ(Cause(lost), "(hidden)");
}

TEST_F(HealthCues, ASandboxDeathIsNamedOnTheReviveWindowAndAfterIt) {
    Begin(true);
    player->currentHP = 1;
    player->OnDamage(1, player->gameObject()->position(), 0, eDamageCause::Starved);
    auto* revive = WaitFor<UI_Rebirth>();
    EXPECT_EQ(Cause(revive), "You starved");
    revive->CancelOnClick();
    auto* lost = WaitFor<UI_SandBoxLose>();
    EXPECT_EQ(Cause(lost), "You starved");
}

} // namespace
