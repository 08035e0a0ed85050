// The item tooltip: resting the mouse on a hotbar slot, a backpack slot, a recipe or a reward names the
// item and says what it is for (gold, skins and recipes on the wheel get a name line of their own); an
// empty slot, a finger or a held button shows nothing.
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/UI_CompositeItem.h"
#include "ui/TurntableService.h"
#include "ui/UI_CompositeViewItem.h"
#include "ui/UI_GiftMenu.h"
#include "ui/UI_ItemListItem.h"
#include "ui/UI_ItemTooltip.h"
#include "ui/UI_LevelTreasureMenu.h"
#include "ui/UI_Turntable.h"
#include "ui/UI_TurntableItem.h"
#include "ui/UI_TurntableReward.h"
#include "ui/hud_fixture.h"

namespace {

// Drives the tooltip as a player would: the tests move the fed mouse, let frames run, then read
// the item id with ShownItem and the visible text with Line. StartGame must run before any helper,
// because ui is null until then and Tooltip searches under its main canvas.
class ItemTooltip : public bwtest::HudFixture {
  protected:
    // Gives null when the canvas holds no such object. Line uses the result unchecked, so each
    // test asserts it right after StartGame.
    UI_ItemTooltip* Tooltip() {
        engine::GameObject* o = ui->mainCanvas->gameObject()->FindDeep("ItemTooltip");
        return o ? o->GetComponent<UI_ItemTooltip>() : nullptr;
    }
    void Mouse(engine::Vec2 p) {
        engine().input.FeedMouseMove(p);
        Step(2);
    }
    // Returning "(hidden)" keeps a line that is switched off, itself or through a parent, apart
    // from one that is shown but empty, which reads "".
    std::string Line(const char* name) {
        auto* t = Tooltip()->gameObject()->FindDeep(name)->GetComponent<engine::Text>();
        return t->gameObject()->activeInHierarchy() ? t->text() : "(hidden)";
    }
    // A window may take some frames to open, so this polls for up to ten until it both exists and
    // reports isOpening. A timeout records a failure but does not stop the test, and the result
    // may be null, so callers assert it before use.
    template <class T> T* OpenWindow() {
        ui->OpenWindows(T::kClassName);
        for (int i = 0; i < 10 && !(ui->GetWindows<T>() && ui->GetWindows<T>()->isOpening); ++i)
            Step();
        T* w = ui->GetWindows<T>();
        EXPECT_TRUE(w && w->isOpening) << T::kClassName;
        Step();
        return w;
    }
    // Rests the mouse on a reward view and reads the tooltip's two lines.
    std::pair<std::string, std::string> Over(UI_TurntableItem* view) {
        Mouse(engine::RectTransform::Of(*view->gameObject())->GetScreenRect().Center());
        return {Line("nameText"), Line("descText")};
    }
    using Lines = std::pair<std::string, std::string>;
};

TEST_F(ItemTooltip, EveryRewardSaysWhatItIs) {
    StartGame();
    ASSERT_NE(Tooltip(), nullptr);
    // Level 1's treasure: three apples and a wooden sword.
    auto* treasure = OpenWindow<UI_LevelTreasureMenu>();
    ASSERT_NE(treasure, nullptr);
    ASSERT_GE(treasure->items.size(), 2u);
    EXPECT_EQ(Over(treasure->items[0]), (Lines{"Apple", "Eat it: heals 3."}));
    EXPECT_EQ(Tooltip()->ShownItem(), 300);
    EXPECT_EQ(Over(treasure->items[1]).first, "Wooden Sword");
    ui->CloseWindows(UI_LevelTreasureMenu::kClassName);
    Step(3);

    // The primary gift's first item.
    auto* gift = OpenWindow<UI_GiftMenu>();
    ASSERT_NE(gift, nullptr);
    // The mouse rests on the parent that holds the image, not on the image itself.
    auto* slot = gift->giftItemImages.at(0)->gameObject()->parent();
    Mouse(engine::RectTransform::Of(*slot)->GetScreenRect().Center());
    EXPECT_EQ(Tooltip()->ShownItem(), gift->giftContent_0[0]);
    EXPECT_EQ(Line("nameText"), "Stone Sword");
    ui->CloseWindows(UI_GiftMenu::kClassName);
    Step(3);

    // The wheel's slots: a recipe names its item, gold its amount, a skin its name; a bundle all.
    auto* service = launcher().GetService<TurntableService>();
    // The table is replaced before the wheel opens, so the slots depend on these rows alone. As
    // the checks below show, a reward's first number picks its kind: "0,0,25" is 25 gold, "1,3,1"
    // a skin and "2,19,1" a recipe. Rows 5 to 8 only fill the other points.
    service->turntableConfigsDIC.clear();
    service->ReadTurntableConfigs(R"({"configs": [
      {"ID": 1, "Rewards": ["2,19,1"], "Weights": 1, "TurntablePoint": 0},
      {"ID": 2, "Rewards": ["0,0,25"], "Weights": 1, "TurntablePoint": 1},
      {"ID": 3, "Rewards": ["1,3,1"], "Weights": 1, "TurntablePoint": 2},
      {"ID": 4, "Rewards": ["0,0,5", "1,3,1"], "Weights": 1, "TurntablePoint": 3},
      {"ID": 5, "Rewards": ["0,0,1"], "Weights": 1, "TurntablePoint": 4},
      {"ID": 6, "Rewards": ["0,0,1"], "Weights": 1, "TurntablePoint": 5},
      {"ID": 7, "Rewards": ["0,0,1"], "Weights": 1, "TurntablePoint": 6},
      {"ID": 8, "Rewards": ["0,0,1"], "Weights": 1, "TurntablePoint": 7}]})");
    auto* wheel = OpenWindow<UI_Turntable>();
    ASSERT_NE(wheel, nullptr);
    ASSERT_GE(wheel->turntableItems.size(), 4u);
    // Entry i belongs to the row with TurntablePoint i. An empty second string means the
    // description line is active without text; a line switched off would read "(hidden)".
    const Lines slots[] = {{"New recipe: Gem Sword", "A gem sword: damage 18."},
                           {"Gold x25", ""},
                           {"Knight", "New skin"},
                           {"Gold x5 + Knight", ""}};
    for (size_t i = 0; i < std::size(slots); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Over(wheel->turntableItems[i]), slots[i]);
    }
    // The mouse still rests on the bundle, the last slot of the loop.
    EXPECT_EQ(Tooltip()->ShownItem(), -1) << "a bundle is no item";
    ui->CloseWindows(UI_Turntable::kClassName);
    Step(3);

    // The prize list after a spin.
    auto opening = ui->OpenWindowsAsync<UI_TurntableReward>();
    (void)opening.Subscribe([](UI_TurntableReward* r) { r->showRewards = {"0,0,30", "2,19,1"}; });
    // The same wait as in OpenWindow, which can't be used here: it opens by name and leaves no
    // place to hand the window its showRewards.
    for (int i = 0; i < 10 && !(ui->GetWindows<UI_TurntableReward>() && ui->GetWindows<UI_TurntableReward>()->isOpening); ++i)
        Step();
    auto* prizes = ui->GetWindows<UI_TurntableReward>();
    ASSERT_TRUE(prizes && prizes->isOpening);
    Step();
    EXPECT_EQ(Over(prizes->turntableItems.at(0)).first, "Gold x30");
    EXPECT_EQ(Over(prizes->turntableItems.at(1)).first, "New recipe: Gem Sword");
    // The id is that of the sword the recipe makes, not the recipe's own number, 19.
    EXPECT_EQ(Tooltip()->ShownItem(), 105);
}

TEST_F(ItemTooltip, EverySlotAndRecipeNamesItsItemInOneLine) {
    StartGame();
    ASSERT_NE(Tooltip(), nullptr);
    // Fills slots 0 to 2; SetInventory empties all the others, which makes slot 3 the empty case
    // below.
    SetInventory({{302, 2}, {12, 1}, {100, 1}});
    data->AddItem(12, 0); // refresh the hotbar
    Step();
    struct Case {
        const char* slot;
        int32_t item;
        std::string name, line;
    } cases[] = {
        {"ItemListItem_0", 302, "Raw Meat", "Eat it: heals 3. Cook it at a workbench for 7."},
        {"ItemListItem_1", 12, "Log", "A log from a tree; make it into planks."},
        {"ItemListItem_2", 100, "Wooden Sword", "A wooden sword: damage 7."},
        {"ItemListItem_3", -1, "(hidden)", "(hidden)"},
    };
    // The order matters: the empty slot comes last, so the tooltip left by slot 2 has to
    // disappear.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        Mouse(At(hud, c.slot));
        EXPECT_EQ(Tooltip()->ShownItem(), c.item);
        EXPECT_EQ(Line("nameText"), c.name);
        EXPECT_EQ(Line("descText"), c.line);
    }
    // Off the slots, under a held button, or with a finger down: nothing.
    Mouse(At(hud, "ItemListItem_0"));
    // The press and the release happen at the resting point, so only the button's state changes:
    // the tooltip goes and comes back without a mouse move.
    engine().input.FeedMouseButton(0, true, At(hud, "ItemListItem_0"));
    Step();
    EXPECT_EQ(Tooltip()->ShownItem(), -1);
    engine().input.FeedMouseButton(0, false, At(hud, "ItemListItem_0"));
    Step();
    EXPECT_EQ(Tooltip()->ShownItem(), 302);
    Touch(0, engine::TouchPhase::Began, At(hud, "ItemListItem_0"));
    EXPECT_EQ(Tooltip()->ShownItem(), -1);
    Touch(0, engine::TouchPhase::Ended, At(hud, "ItemListItem_0"));

    // A recipe row names what it makes.
    UI_Packer* packer = OpenPacker();
    ASSERT_NE(packer, nullptr);
    UI_CompositeItem* row = nullptr;
    // Takes the first row that is active, since the list may also hold hidden ones.
    for (UI_CompositeItem* r : packer->compositeItems)
        if (r->gameObject()->activeInHierarchy()) {
            row = r;
            break;
        }
    ASSERT_NE(row, nullptr);
    Mouse(At(packer, row->gameObject()->name()));
    EXPECT_EQ(Tooltip()->ShownItem(), row->compositeConfig.ResultID);
    EXPECT_NE(Line("descText"), "(hidden)");
    // Its left half lies under the scrolling list, which catches the pointer to drag the rows.
    UI_CompositeViewItem* view = nullptr;
    // The condition also assigns view. It stays null while children are inactive or lack the
    // component, so the assert below catches a list without a usable view.
    for (const auto& c : packer->gameObject()->FindDeep("compositeViewRoot")->children())
        if (c->activeInHierarchy() && (view = c->GetComponent<UI_CompositeViewItem>())) break;
    ASSERT_NE(view, nullptr);
    Mouse(engine::RectTransform::Of(*view->gameObject())->GetScreenRect().Center());
    EXPECT_EQ(Tooltip()->ShownItem(), view->compositeConfig.ResultID);
}

// Needs no running game: it checks the table files directly. A file that can't be read makes the
// parse throw, which fails the test.
TEST(ItemTexts, EveryItemHasANameAndADescriptionInBothLanguages) {
    const std::string root = BW_SOURCE_DIR;
    std::ifstream items(root + "/assets/tables/ItemConfigs.json"), texts(root + "/assets/tables/language.json");
    auto itemTable = nlohmann::json::parse(items), textTable = nlohmann::json::parse(texts);
    std::map<int, nlohmann::json> rows;
    for (const auto& r : textTable["configs"]) rows[r["ID"].get<int>()] = r;
    for (const auto& item : itemTable["configs"]) {
        const int id = item["ID"].get<int>();
        // A text's ID is the base plus the item's ID, so each item needs two rows: one for its
        // name and one for its description.
        for (int base : {UI_ItemTooltip::kNameTextBase, UI_ItemTooltip::kDescriptionTextBase}) {
            SCOPED_TRACE(testing::Message() << "item " << id << " text " << base + id);
            // Must come before the lookups: operator[] on a missing key would insert a null row,
            // and reading a string from it would throw. A missing row ends the test at once, while
            // an empty text is recorded and the loop goes on.
            ASSERT_TRUE(rows.count(base + id));
            EXPECT_FALSE(rows[base + id]["English"].get<std::string>().empty());
            EXPECT_FALSE(rows[base + id]["Chinese"].get<std::string>().empty());
        }
    }
}

} // namespace
