/*
 * Covers skin lookups and worn figures, translated texts and the labels showing them, and the
 * weighted choice of sandbox treasure. The tables are read from inline JSON, and random choices
 * are scripted so that each result can be worked out by hand. The skin tests change one shared
 * user record and read the effect through the skin service. The label tests run a real launcher,
 * because a label waits for its start-up to complete and takes its text from the launcher's own
 * language service.
 */
#include <gtest/gtest.h>

#include "core/GameLanuncher.h"
#include "data/ConfigService.h"
#include "data/LanguageService.h"
#include "data/LanguageText.h"
#include "data/SkinServices.h"
#include "data/UserDataService.h"
#include "tests/data/DataFixture.h"

namespace {

using datatest::DataFixture;
using datatest::MakeTemplate;

// Builds a source that gives out the listed numbers in order; the RandomScope receiving it takes
// ownership.
std::unique_ptr<engine::ScriptedRandom> Draws(std::initializer_list<int> ints) {
    return std::make_unique<engine::ScriptedRandom>(ints);
}

// The skin service works on the record owned by users through a raw pointer. That is why users is
// declared first and so outlives it, and why tests change the record in place and never replace
// it.
class SkinTest : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        skins.userDataService = &users;
        skins.userData = users.userData.get();
        skins.skinRoot = engine::GameObject::Create("SkinRoot");
        skins.ReadSkinConfigs(R"({"configs": [
            {"ID": 0, "GoldUnlockCost": 0, "TurntableUnlock": 0, "ADSUnlock": 0},
            {"ID": 1, "GoldUnlockCost": 200, "TurntableUnlock": 0, "ADSUnlock": 0},
            {"ID": 2, "GoldUnlockCost": 0, "TurntableUnlock": 1, "ADSUnlock": 0},
            {"ID": 3, "GoldUnlockCost": 0, "TurntableUnlock": 0, "ADSUnlock": 1},
            {"ID": 4, "GoldUnlockCost": 50, "TurntableUnlock": 0, "ADSUnlock": 0},
            {"ID": 5, "GoldUnlockCost": 0, "TurntableUnlock": 1, "ADSUnlock": 0}]})");
        // Template numbers run one ahead of skin ids: skin 0 uses template 1 and skin 3 uses
        // template 4. Number 10 is requested directly by the window case. The names have no
        // leading zero, unlike the keys.
        for (int n : {1, 4, 10})
            MakeTemplate(SkinServices::SkinTemplateKey(n), R"({"name": "Figure)" + std::to_string(n) + R"("})");
    }
    UserDataService users;
    SkinServices skins;
};

// Every lookup reads the row of ID k as skin k, the random offer included.
TEST_F(SkinTest, EveryLookupFindsTheSkinsOwnRow) {
    EXPECT_EQ(skins.GetSkinGoldUnlockCost(1), 200);
    EXPECT_TRUE(skins.SkinIsGoldUnlock(4));
    EXPECT_FALSE(skins.SkinIsGoldUnlock(2));
    EXPECT_TRUE(skins.SkinIsTurntableUnlock(2));
    EXPECT_TRUE(skins.SkinIsADSUnlock(3));
    // A missing row answers like a skin without a price, so a cost of 0 alone does not prove that
    // the skin exists.
    EXPECT_EQ(skins.GetSkinGoldUnlockCost(9), 0);  // no row
    EXPECT_FALSE(skins.SkinIsADSUnlock(9));
    // With 0 and 2 owned, the draw is an index into the four skins left over, not a skin id: draw
    // 1 offers skin 3.
    users.userData->hasSkins = {0, 2};
    // Candidates in file order: 1, 3, 4, 5. Draw k picks the k-th.
    const std::pair<int, int32_t> cases[] = {{0, 1}, {1, 3}, {2, 4}, {3, 5}};
    for (auto [draw, skin] : cases) {
        engine::RandomScope random(Draws({draw}));
        int32_t offered = skins.GetRandomLockSkinID();
        EXPECT_EQ(offered, skin);
        EXPECT_FALSE(users.HasSkin(offered));
        // The offered skin's unlock comes from its own row.
        EXPECT_EQ(skins.GetSkinGoldUnlockCost(offered), offered == 1 ? 200 : offered == 4 ? 50 : 0);
    }
    // With every skin owned there is nothing to draw from, and -1 tells the caller so.
    users.userData->hasSkins = {0, 1, 2, 3, 4, 5};
    EXPECT_EQ(skins.GetRandomLockSkinID(), -1);
}

TEST_F(SkinTest, TemplateKeysHaveTwoDigits) {
    const std::pair<int, const char*> cases[] = {{1, "Varrow01"}, {9, "Varrow09"}, {10, "Varrow10"}, {11, "Varrow11"}};
    for (auto [n, key] : cases) EXPECT_EQ(SkinServices::SkinTemplateKey(n), key);
}

TEST_F(SkinTest, TheWornFigureIsMadeOnceAndReplacedWhenTheSkinChanges) {
    std::vector<engine::GameObject*> got;
    // Collects each figure delivered, so the size of got also shows how many times the callback
    // has run.
    auto take = [&](engine::GameObject* f) { got.push_back(f); };
    skins.GetUserSkinObject(take);
    Frame();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0]->name(), "Figure1");
    EXPECT_EQ(got[0]->parent(), skins.skinRoot);
    skins.GetUserSkinObject(take);  // unchanged: the same figure, at once
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1], got[0]);
    // The reference turns empty once its object is destroyed, which a raw pointer could not show.
    // It must be taken before the skin changes.
    engine::Ref<engine::GameObject> first(got[0]);
    // Skin 3 leads to template 4, hence Figure4 and a stored index of 4 below.
    users.userData->currentSkin = 3;
    skins.GetUserSkinObject(take);
    Frame();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[2]->name(), "Figure4");
    EXPECT_FALSE(first);  // the Varrow01 figure was released
    EXPECT_EQ(skins.currentUseSkinIndex, 4);

    auto* window = engine::GameObject::Create("Window");
    // Here the number is the template's own, with no step of one, and the figure goes under the
    // parent passed in instead of skinRoot.
    skins.GetSkinInstances(10, window, take);
    Frame();
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[3]->parent(), window);
}

class LanguageTableTest : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        // ID 2 appears twice to show that the first row is kept. The English text of ID 3 uses its
        // placeholders out of order and repeats one of them.
        texts.ReadLanguageConfigs(R"({"configs": [
            {"ID": 2, "Chinese": "用时：{0}", "English": "Time: {0}"},
            {"ID": 3, "Chinese": "{1}和{0}和{0}", "English": "{1} and {0} and {0}"},
            {"ID": 4, "Chinese": "无", "English": "Plain {x} {} {5}"},
            {"ID": 2, "Chinese": "重复", "English": "Repeated"}]})");
    }
    LanguageService texts;
};

TEST_F(LanguageTableTest, TextsInTheLanguageOfTheBuildWithPlaceholdersFilled) {
    texts.currentLanguage = Language::CN;
    EXPECT_EQ(texts.GetLanguage(2), "用时：{0}");
    EXPECT_EQ(texts.GetLanguage(99), "");
    EXPECT_EQ(texts.Format(2, "01:30"), "用时：01:30");
    texts.currentLanguage = Language::EN;
    EXPECT_EQ(texts.GetLanguage(2), "Time: {0}");  // the first of the repeated rows
    // Placeholders are filled by index, not in order of appearance: {1} becomes b, and both uses
    // of {0} become 7.
    EXPECT_EQ(texts.Format(3, 7, "b"), "b and 7 and 7");
    // With one argument only {0} could be filled. A name, an empty pair of braces and an index
    // past the arguments stay in the text as they are.
    EXPECT_EQ(texts.Format(4, 1), "Plain {x} {} {5}");
    EXPECT_EQ(texts.GetLanguage(99, {"a"}), "");
}

// A label that answers the text message, as the interface's labels do.
class FakeLabel : public engine::Component {
public:
    std::string text;
    bool ReceiveMessage(const std::string& method, const std::string& argument) override {
        if (method != LanguageText::kSetTextMessage) return false;
        text = argument;
        return true;
    }
};

TEST_F(LanguageTableTest, LanguageTextSetsItsLabelOnceStartUpHasCompleted) {
    // A launcher with nothing to wait for but one service that is still loading.
    auto* launcherObject = engine::GameObject::Create("Launcher");
    auto* launcher = launcherObject->AddComponent<GameLanuncher>();
    Frame();
    ASSERT_TRUE(launcher->allProgramLoadDone);
    // The label reads from this service and not from the fixture's texts, so the row for ID 7 has
    // to be added here, before the label's first frame.
    auto* service = launcher->GetService<LanguageService>();
    ASSERT_NE(service, nullptr);
    service->currentLanguage = Language::EN;
    service->ReadLanguageConfigs(R"({"configs": [{"ID": 7, "Chinese": "第{0}天", "English": "Day {0}"}]})");

    auto* after = engine::GameObject::Create("After");
    auto* label = after->AddComponent<FakeLabel>();
    auto* text = after->AddComponent<LanguageText>();
    text->languageID = 7;
    Frame();
    // The placeholder stays visible, as LanguageText shows the raw text without arguments.
    EXPECT_EQ(label->text, "Day {0}");
    label->text = "changed";
    Frame();
    EXPECT_EQ(label->text, "changed");  // set once, never refreshed
}

TEST_F(LanguageTableTest, LanguageTextWaitsForTheLoadedStream) {
    auto* launcherObject = engine::GameObject::Create("Launcher");
    auto* launcher = launcherObject->AddComponent<GameLanuncher>();
    // Held before the first frame, so the language table cannot arrive and start-up stays
    // incomplete.
    E().assets.HoldKey("language");
    auto* before = engine::GameObject::Create("Before");
    // A value different from the empty string, which is what an unknown ID gives, so the test can
    // tell a text not yet set from one set too early.
    std::string shown = "unset";
    auto* text = before->AddComponent<LanguageText>();
    text->languageID = 7;
    // This callback receives the text here, in place of a label component.
    text->setText = [&](const std::string& t) { shown = t; };
    Frames(3);
    EXPECT_FALSE(launcher->allProgramLoadDone);
    EXPECT_EQ(shown, "unset");
    // Does by hand what the held asset would have done. The row goes in before the flag is set,
    // because the text is looked up once loading counts as complete.
    launcher->GetService<LanguageService>()->ReadLanguageConfigs(
        R"({"configs": [{"ID": 7, "Chinese": "第{0}天", "English": "Day {0}"}]})");
    launcher->GetService<LanguageService>()->asyncLoadDone = true;
    Frame();
    EXPECT_TRUE(launcher->allProgramLoadDone);
    // The test does not choose a language, so the expected text follows the launcher's.
    EXPECT_EQ(shown, launcher->language == Language::CN ? "第{0}天" : "Day {0}");
}

TEST_F(DataFixture, SandboxTreasureDrawsThreeDistinctEntriesByWeight) {
    ConfigService config;
    config.ReadSandBoxTreasureConfigs(R"({"configs": [{"ItemID": 100, "Count": 1, "Weights": 5},
        {"ItemID": 300, "Count": 3, "Weights": 3}, {"ItemID": 14, "Count": 8, "Weights": 2}]})");
    // 5 + 3 + 2. This total stays the same while entries are taken out, so later draws can exceed
    // the weights still left.
    EXPECT_EQ(config.sandBoxTreasureTotalWeights, 10);
    auto ids = [](const std::vector<SandBoxTreasureConfig>& got) {
        std::vector<int32_t> out;
        for (auto& e : got) out.push_back(e.ItemID);
        return out;
    };
    struct Case {
        std::initializer_list<int> draws;
        std::vector<int32_t> items;
    };
    // An entry is taken when its running sum reaches the draw. In the third row, 10 takes item 14
    // at the sum 5 + 3 + 2; the entries left reach only 8, so the second 10 finds none, and 0 then
    // takes item 100. A draw that misses is not repeated, so the result can hold fewer than three
    // entries.
    const Case cases[] = {
        {{6, 0, 0}, {300, 100, 14}},  // running sums 5, 8: r = 6 takes the second
        {{0, 0, 0}, {100, 300, 14}},  // r = 0 takes the first left
        {{10, 10, 0}, {14, 100}},     // 10 reaches the end only while all three are left
        {{9, 9, 9}, {14}},            // later draws over the whole total find too little left
    };
    for (const Case& c : cases) {
        engine::RandomScope random(Draws(c.draws));
        // The result is in the order of the draws, not of the table.
        EXPECT_EQ(ids(config.GetSandBoxTreasure()), c.items);
    }
}

} // namespace
