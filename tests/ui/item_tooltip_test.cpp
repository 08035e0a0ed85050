// The item tooltip: resting the mouse on a hotbar slot, a backpack slot or a recipe names the item and
// says what it is for; an empty slot, a finger or a held button shows nothing.
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/ui/Text.h"
#include "ui/UI_CompositeItem.h"
#include "ui/UI_CompositeViewItem.h"
#include "ui/UI_ItemListItem.h"
#include "ui/UI_ItemTooltip.h"
#include "ui/hud_fixture.h"

namespace {

class ItemTooltip : public bwtest::HudFixture {
  protected:
    UI_ItemTooltip* Tooltip() {
        engine::GameObject* o = ui->mainCanvas->gameObject()->FindDeep("ItemTooltip");
        return o ? o->GetComponent<UI_ItemTooltip>() : nullptr;
    }
    void Mouse(engine::Vec2 p) {
        engine().input.FeedMouseMove(p);
        Step(2);
    }
    std::string Line(const char* name) {
        auto* t = Tooltip()->gameObject()->FindDeep(name)->GetComponent<engine::Text>();
        return t->gameObject()->activeInHierarchy() ? t->text() : "(hidden)";
    }
};

TEST_F(ItemTooltip, EverySlotAndRecipeNamesItsItemInOneLine) {
    StartGame();
    ASSERT_NE(Tooltip(), nullptr);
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        Mouse(At(hud, c.slot));
        EXPECT_EQ(Tooltip()->ShownItem(), c.item);
        EXPECT_EQ(Line("nameText"), c.name);
        EXPECT_EQ(Line("descText"), c.line);
    }
    // Off the slots, under a held button, or with a finger down: nothing.
    Mouse(At(hud, "ItemListItem_0"));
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
    for (const auto& c : packer->gameObject()->FindDeep("compositeViewRoot")->children())
        if (c->activeInHierarchy() && (view = c->GetComponent<UI_CompositeViewItem>())) break;
    ASSERT_NE(view, nullptr);
    Mouse(engine::RectTransform::Of(*view->gameObject())->GetScreenRect().Center());
    EXPECT_EQ(Tooltip()->ShownItem(), view->compositeConfig.ResultID);
}

TEST(ItemTexts, EveryItemHasANameAndADescriptionInBothLanguages) {
    const std::string root = BW_SOURCE_DIR;
    std::ifstream items(root + "/assets/tables/ItemConfigs.json"), texts(root + "/assets/tables/language.json");
    auto itemTable = nlohmann::json::parse(items), textTable = nlohmann::json::parse(texts);
    std::map<int, nlohmann::json> rows;
    for (const auto& r : textTable["configs"]) rows[r["ID"].get<int>()] = r;
    for (const auto& item : itemTable["configs"]) {
        const int id = item["ID"].get<int>();
        for (int base : {UI_ItemTooltip::kNameTextBase, UI_ItemTooltip::kDescriptionTextBase}) {
            SCOPED_TRACE(testing::Message() << "item " << id << " text " << base + id);
            ASSERT_TRUE(rows.count(base + id));
            EXPECT_FALSE(rows[base + id]["English"].get<std::string>().empty());
            EXPECT_FALSE(rows[base + id]["Chinese"].get<std::string>().empty());
        }
    }
}

} // namespace
