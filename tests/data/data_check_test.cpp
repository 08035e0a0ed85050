// Walks every shipped table and template and fails on any reference that leads nowhere.
#include <filesystem>
#include <functional>
#include <set>

#include <gtest/gtest.h>

#include "data/ConfigService.h"
#include "data/ItemService.h"
#include "data/LanguageService.h"
#include "data/LevelRewardConfig.h"
#include "data/SkinServices.h"
#include "data/UserDataService.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Engine.h"
#include "engine/util/Log.h"
#include "ui/TurntableConfig.h"
#include "world/PoolManager.h"

namespace {

using engine::AssetKind;
using engine::Json;
using engine::LogCapture;
using engine::LogLevel;

// The highest level the reward table must cover; levels count from 1 and this one is included.
constexpr int kLevelCount = 50;

// Each test gets a fresh engine and its own copy of the tables, read through the game's own
// readers, so the checks see the values as those readers parse them.
class DataCheckTest : public ::testing::Test {
protected:
    // The engine comes first because Text and Data load through its assets, and the log capture
    // must exist before the first reader runs, or that reader's errors would be missed.
    void SetUp() override {
        engine_ = std::make_unique<engine::Engine>();
        LogCapture log;
        items.ReadBlockSprites(*Data("BlockAssetConfigs"));
        items.ReadItemConfigs(Text("ItemConfigs"));
        items.ReadItemComposites(Text("ItemCompositeConfigs"));
        // One reader fills both drop tables; only the table name and the target map differ. The
        // owner keys mean different things in the two, which DropsNameRealItems takes into
        // account.
        ItemService::ReadDropConfigs(Text("ItemDropConfigs"), items.ItemDropConfigsDIC, "ItemDropConfigs", "mismatch");
        ItemService::ReadDropConfigs(Text("OrganismDropConfigs"), items.OrganismDropConfigsDIC, "OrganismDropConfigs",
                                     "mismatch");
        skins.ReadSkinConfigs(Text("SkinConfigs"));
        texts.ReadLanguageConfigs(Text("language"));
        treasure.ReadSandBoxTreasureConfigs(Text("SandBoxTreasureConfigs"));
        // If the table cannot be read at all, rewards keeps its present empty value, and the level
        // test then reports each level as lacking a row.
        rewards = ReadTable<LevelRewardConfig>(Text("LevelRewardConfig"), "LevelRewardConfig").value_or(rewards);
        // Every fault the readers report (repeated ids, bad pieces, wrong types) is a fault of the data.
        loadErrors = log.Texts(LogLevel::Error);
    }

    // A missing table fails the test but yields empty text, so set-up carries on and can report
    // further missing tables in the same run.
    std::string Text(const std::string& key) {
        auto text = engine_->assets.LoadTextNow(key);
        EXPECT_TRUE(text) << "table " << key << " is missing";
        return text ? *text : std::string();
    }
    // Does not return null: a missing asset is reported and replaced by an empty object, which is
    // why callers can dereference the result at once.
    std::shared_ptr<const Json> Data(const std::string& key) {
        auto data = engine_->assets.LoadDataNow(key);
        EXPECT_TRUE(data) << "data asset " << key << " is missing";
        return data ? data : std::make_shared<const Json>(Json::object());
    }
    bool IsItem(int32_t id) const { return items.GetItemConfig(id) != nullptr; }
    bool IsImage(const std::string& name) const { return engine_->assets.Exists(AssetKind::Image, name); }

    // Every template as JSON, with its key.
    std::vector<std::pair<std::string, Json>> Templates() {
        // A template that cannot be read is reported and left out, so the callers' checks run on
        // the readable ones and one bad file does not hide faults in the rest.
        std::vector<std::pair<std::string, Json>> out;
        for (const std::string& key : engine_->assets.Keys(AssetKind::Template)) {
            auto t = engine_->assets.LoadTemplateNow(key);
            EXPECT_TRUE(t) << "template " << key << " cannot be read";
            if (t) out.emplace_back(key, t->json());
        }
        return out;
    }
    // Visits every object node of a template tree with its path from the root.
    static void WalkNodes(const Json& node, const std::string& path, const std::function<void(const Json&, const std::string&)>& fn) {
        // The node is visited before its children. The root has the empty path, and its children
        // start without a slash: a hand under an arm under the root is visited as "", "arm",
        // "arm/hand". A node without a name shows as "?".
        fn(node, path);
        // A node whose children entry is absent or not an array ends the branch.
        if (auto it = node.find("children"); it != node.end() && it->is_array())
            for (const Json& child : *it)
                WalkNodes(child, path.empty() ? child.value("name", "?") : path + "/" + child.value("name", "?"), fn);
    }
    // Hands over the entries of both lists, components and overrides, together with the path of
    // the node that holds them. Callbacks should read fields with defaults, as the ones here do,
    // since an entry need not carry the field they look for.
    static void WalkComponents(const Json& root, const std::function<void(const Json&, const std::string&)>& fn) {
        WalkNodes(root, "", [&](const Json& node, const std::string& path) {
            for (const char* list : {"components", "overrides"})
                if (auto it = node.find(list); it != node.end() && it->is_array())
                    for (const Json& c : *it) fn(c, path);
        });
    }

    std::unique_ptr<engine::Engine> engine_;
    ItemService items;
    SkinServices skins;
    LanguageService texts;
    ConfigService treasure;
    // Kept as a list in table order; the level test gathers the level numbers itself.
    std::vector<LevelRewardConfig> rewards;
    // Errors logged while SetUp read the tables; checked by TablesReadWithoutFaults.
    std::vector<std::string> loadErrors;
};

// The emptiness checks catch what the error list cannot: a table that reads without complaint but
// gives no rows, which would let the loops in the other tests pass without checking anything.
TEST_F(DataCheckTest, TablesReadWithoutFaults) {
    EXPECT_TRUE(loadErrors.empty()) << ::testing::PrintToString(loadErrors);
    EXPECT_FALSE(items.itemConfigDIC.empty());
    EXPECT_FALSE(items.itemCompositesConfigs.empty());
    EXPECT_FALSE(skins.skinUnlockConfigsDIC.empty());
}

TEST_F(DataCheckTest, EveryItemHasASpriteWithArt) {
    for (const auto& [id, item] : items.itemConfigDIC) {
        // Art is found in two steps: the item's BlockSpriteIndex is a key into the sprite table,
        // and the name stored there must be an existing image. The assertion after the lookup has
        // to stop the test, because the line after it dereferences the iterator.
        auto sprite = items.blockSpriteDIC.find(item.BlockSpriteIndex);
        ASSERT_NE(sprite, items.blockSpriteDIC.end()) << "item " << id << " names sprite key " << item.BlockSpriteIndex;
        EXPECT_TRUE(IsImage(sprite->second)) << "sprite " << sprite->second << " of item " << id << " has no PNG";
    }
    // Also covers sprites that no item uses, which the loop above does not reach.
    for (const auto& [key, name] : items.blockSpriteDIC) EXPECT_TRUE(IsImage(name)) << "sprite " << name << " has no PNG";
}

TEST_F(DataCheckTest, RecipesNameRealItems) {
    std::set<int32_t> ids;
    for (const ItemCompositeConfig& r : items.itemCompositesConfigs) {
        // insert reports false in second when the id is already in the set, so the later of two
        // equal ids is the one that fails.
        EXPECT_TRUE(ids.insert(r.ID).second) << "recipe id " << r.ID << " is repeated";
        EXPECT_TRUE(IsItem(r.NeedItemID)) << "recipe " << r.ID << " needs unknown item " << r.NeedItemID;
        EXPECT_TRUE(IsItem(r.ResultID)) << "recipe " << r.ID << " makes unknown item " << r.ResultID;
        EXPECT_GT(r.NeedCount, 0) << "recipe " << r.ID;
        EXPECT_GT(r.ResultCount, 0) << "recipe " << r.ID;
    }
}

TEST_F(DataCheckTest, DropsNameRealItems) {
    // Both tables have the same shape, so one loop serves them; comparing the table's address
    // tells which one is being checked.
    for (auto* table : {&items.ItemDropConfigsDIC, &items.OrganismDropConfigsDIC}) {
        const char* name = table == &items.ItemDropConfigsDIC ? "ItemDropConfigs" : "OrganismDropConfigs";
        for (const auto& [owner, drop] : *table) {
            // In the item table the owner is a block's item id; in the organism table it is a pool
            // kind number, from 0 up to but not including kPoolTypeCount.
            if (table == &items.ItemDropConfigsDIC) EXPECT_TRUE(IsItem(owner)) << name << ": unknown block " << owner;
            else EXPECT_TRUE(owner >= 0 && owner < kPoolTypeCount) << name << ": " << owner << " is not a pool kind";
            EXPECT_GT(drop.totalWeights, 0) << name << " " << owner << " can never drop";
            for (size_t option = 0; option < drop.id.size(); ++option) {
                // A fresh list for each option, so a reported fault belongs to the option just
                // read. Pieces that could be read are still checked against the item table.
                std::vector<std::string> faults;
                for (const DropPiece& piece : ReadDropOption(drop, option, &faults))
                    EXPECT_TRUE(IsItem(piece.itemID)) << name << " " << owner << " drops unknown item " << piece.itemID;
                EXPECT_TRUE(faults.empty()) << name << " " << owner << ": " << ::testing::PrintToString(faults);
            }
        }
    }
}

TEST_F(DataCheckTest, EveryLevelHasARewardRowAndItsTreasureNamesRealItems) {
    std::set<int32_t> levels;
    for (const LevelRewardConfig& row : rewards) {
        // Gathered first and compared after the loop, so rows may stand in any order and levels
        // above kLevelCount do no harm.
        levels.insert(row.Level);
        std::vector<std::string> faults;
        for (const LevelTreasure& t : ParseLevelTreasure(row.Treasure, &faults)) {
            EXPECT_TRUE(IsItem(t.rewardID)) << "level " << row.Level << " treasure names unknown item " << t.rewardID;
            EXPECT_GT(t.rewardCount, 0) << "level " << row.Level;
        }
        // Treasure text that could not be parsed shows up here, not in the loop above, which only
        // sees the entries the parser returned.
        EXPECT_TRUE(faults.empty()) << "level " << row.Level << ": " << ::testing::PrintToString(faults);
        EXPECT_GE(row.RandomBlockCount, 0);
        EXPECT_GE(row.MonsterCount, 0);
    }
    // Asks for each level by number instead of counting rows, so a gap is named in the message and
    // a repeated row cannot make up for it.
    for (int level = 1; level <= kLevelCount; ++level) EXPECT_TRUE(levels.count(level)) << "no reward row for level " << level;
}

TEST_F(DataCheckTest, SandboxTreasureAndGiftsNameRealItems) {
    EXPECT_GE(treasure.sandBoxTreasureConfigs.size(), 3u);
    for (const SandBoxTreasureConfig& e : treasure.sandBoxTreasureConfigs) {
        EXPECT_TRUE(IsItem(e.ItemID)) << "sandbox treasure names unknown item " << e.ItemID;
        EXPECT_GT(e.Count, 0) << e.ItemID;
        // An entry with weight 0 fails even though its item and count are good.
        EXPECT_GT(e.Weights, 0) << e.ItemID;
    }
    // The gift bundles: those the gift window's template carries, else the window's built-in ones.
    std::vector<int32_t> gifts = {102, 305, 300, 25, 103, 306, 304, 25};
    for (auto& [key, root] : Templates())
        WalkComponents(root, [&](const Json& c, const std::string&) {
            for (const char* field : {"giftContent_0", "giftContent_1"}) {
                std::vector<int32_t> ids;
                // ReadField is false for entries without the field, which is the usual case. Lists
                // that are found are added to the built-in ids, not put in their place, so both
                // are checked.
                if (engine::ReadField(c, field, ids)) gifts.insert(gifts.end(), ids.begin(), ids.end());
            }
        });
    for (int32_t id : gifts) EXPECT_TRUE(IsItem(id)) << "gift item " << id << " is not an item";
}

// Follows each prize on the wheel to the table it refers to, then checks that the skins marked for
// the wheel and the skins it gives are the same set.
TEST_F(DataCheckTest, WheelPrizesNameRealSkinsAndRecipes) {
    auto rows = ReadTableRows(Text("TurntableConfigs"), "TurntableConfigs");
    ASSERT_TRUE(rows);
    std::set<int32_t> recipes, wheelSkins;
    for (const ItemCompositeConfig& r : items.itemCompositesConfigs) recipes.insert(r.ID);
    for (const Json& row : *rows) {
        std::vector<std::string> prizes;
        ASSERT_TRUE(engine::ReadField(row, "Rewards", prizes)) << row.dump();
        for (const std::string& prize : prizes) {
            std::vector<std::string> parts = SplitText(prize, ',');
            // A prize is the text "type,id,count". For example "2,5,1" is type 2, id 5, count 1.
            // Anything but three parts stops the test, since the next line indexes all three.
            ASSERT_EQ(parts.size(), 3u) << prize;
            auto type = ParseDecimal(parts[0]), id = ParseDecimal(parts[1]), count = ParseDecimal(parts[2]);
            ASSERT_TRUE(type && id && count) << prize;
            if (*type == 1) {
                EXPECT_TRUE(skins.skinUnlockConfigsDIC.count(*id)) << "wheel skin " << *id << " has no row";
                // Remembered for the comparison with the skin rows after the loop.
                wheelSkins.insert(*id);
            } else if (*type == 2) {
                EXPECT_TRUE(recipes.count(*id)) << "wheel recipe " << *id << " does not exist";
                // The icon comes from the row at position id, the unlock stores the id: they must agree.
                ASSERT_LE(static_cast<size_t>(*id), items.itemCompositesConfigs.size());
                // Ids count from 1 and positions from 0, so recipe 5 must be the row at index 4.
                // Inserting or reordering rows in the recipe table breaks this even when every id
                // stays unique.
                EXPECT_EQ(items.itemCompositesConfigs[static_cast<size_t>(*id - 1)].ID, *id);
            } else {
                // Type 0 is the only other type accepted; its id is not looked up in a table.
                EXPECT_EQ(*type, 0) << prize;
            }
        }
    }
    // The shop sends the player to the wheel for exactly the skins the wheel gives.
    for (const auto& [id, row] : skins.skinUnlockConfigsDIC)
        EXPECT_EQ(row.TurntableUnlock == 1, wheelSkins.count(id) == 1) << "skin " << id;

    TurntableAssetConfigs art = TurntableAssetConfigs::Read(*Data("TurntableAssetConfigs"));
    EXPECT_GE(art.turntableGoldSprites.size(), 4u);
    EXPECT_GE(art.turntableRootSprites.size(), 3u);
    // One picture for each skin row: adding a skin without its wheel picture fails here, and so
    // does a leftover picture.
    EXPECT_EQ(art.playerSkinSprites.size(), skins.skinUnlockConfigsDIC.size());
    for (const auto* list : {&art.turntableGoldSprites, &art.turntableRootSprites, &art.playerSkinSprites})
        for (const std::string& name : *list) EXPECT_TRUE(IsImage(name)) << "wheel art " << name << " has no picture";
}

// Skin k wears Varrow(k + 1); each figure holds the parts the player character drives.
TEST_F(DataCheckTest, EverySkinRowHasAFigureWithSwordAndPoses) {
    // Each figure's Animator must define all of these states; a new state that every skin needs is
    // added here.
    const char* states[] = {"idle", "move", "attack01", "attack02", "sleep", "die"};
    EXPECT_TRUE(skins.skinUnlockConfigsDIC.count(0)) << "skin 0, owned by every new record, has no row";
    for (const auto& [id, row] : skins.skinUnlockConfigsDIC) {
        std::string key = SkinServices::SkinTemplateKey(id + 1);
        auto t = engine_->assets.LoadTemplateNow(key);
        ASSERT_TRUE(t) << "skin " << id << " has no figure template " << key;
        // Holds every node path of the figure, the root as the empty path. It must be filled
        // before the tracks are checked, because a track names the part it moves by such a path.
        std::set<std::string> paths;
        int swords = 0;
        WalkNodes(t->json(), "", [&](const Json& node, const std::string& path) {
            paths.insert(path);
            // The comparison adds 1 for each node named exactly "sword", wherever it sits in the
            // tree, so both a missing and a second sword fail below.
            swords += node.value("name", "") == "sword";
        });
        EXPECT_EQ(swords, 1) << key;
        // Stays null when the root has no Animator, which the is_object check catches. With
        // several, the last one is used. Animators on child nodes do not count.
        Json animator;
        for (const Json& c : t->json().value("components", Json::array()))
            if (c.value("type", "") == "Animator") animator = c;
        ASSERT_TRUE(animator.is_object()) << key << " has no Animator on its root";
        const Json poses = animator.value("states", Json::object());
        for (const char* state : states) {
            ASSERT_TRUE(poses.contains(state)) << key << " lacks the state " << state;
            // Copied into a local because value returns a temporary, and items() only refers to
            // the object it walks; looping over the temporary directly could leave it dangling. A
            // state without tracks gives an empty object and passes.
            const Json tracks = poses[state].value("tracks", Json::object());
            for (auto& [path, track] : tracks.items())
                EXPECT_TRUE(paths.count(path)) << key << " state " << state << " moves the missing part " << path;
        }
    }
}

TEST_F(DataCheckTest, TemplatesUseRealSpritesAndTexts) {
    // Texts the code itself asks for: result time, HUD lines, revive countdown, tutorial tips.
    std::vector<int32_t> textIds = {2, 6, 7, 49};
    // Both ends are included, so this adds ten ids, 50 to 59.
    for (int32_t id = 50; id <= 59; ++id) textIds.push_back(id);
    for (int32_t id : textIds) EXPECT_TRUE(texts.languageConfigDic.count(id)) << "text " << id << " is missing";
    for (auto& [key, root] : Templates()) {
        // The init capture gives the structured binding an ordinary name, since some compilers do
        // not let a lambda capture a binding directly.
        WalkComponents(root, [&, &templateKey = key](const Json& c, const std::string& path) {
            std::string type = c.value("type", "");
            if (type == "LanguageText") {
                // Remains -1 if the field cannot be read, so the message of the second check shows
                // -1 in that case.
                int32_t id = -1;
                EXPECT_TRUE(engine::ReadField(c, "languageID", id)) << templateKey << " " << path << ": no languageID";
                EXPECT_TRUE(texts.languageConfigDic.count(id)) << templateKey << " " << path << ": no text " << id;
            }
            // Applies to any component type with a sprite field. A value that is not a string is
            // passed over, as it holds no image name.
            if (auto sprite = c.find("sprite"); sprite != c.end() && sprite->is_string()) {
                EXPECT_TRUE(IsImage(sprite->get<std::string>()))
                    << templateKey << " " << path << ": no art for sprite " << sprite->get<std::string>();
            }
            if (auto frames = c.find("states"); type == "Animator" && frames != c.end() && frames->is_object())
                for (auto& [state, s] : frames->items()) {
                    // A state may do without frames, for instance one that only has tracks; the
                    // empty default then leaves nothing to check.
                    const Json list = s.value("frames", Json::array());
                    for (const Json& f : list)
                        EXPECT_TRUE(f.is_string() && IsImage(f.get<std::string>()))
                            << templateKey << " state " << state << ": no art for frame " << f.dump();
                }
            if (auto drops = c.find("dropItems"); drops != c.end() && drops->is_array())
                for (const Json& d : *drops) {
                    // An entry with a missing or negative id names no item and is skipped; ids
                    // from 0 up must exist in the item table.
                    if (d.value("id", -1) >= 0) {
                        EXPECT_TRUE(IsItem(d.value("id", -1))) << templateKey << ": drops unknown item " << d.dump();
                    }
                }
        });
    }
}

// Checks the match between pool kinds and the pool manager's template list both ways: each listed
// template must supply a known kind, and each kind must be supplied once.
TEST_F(DataCheckTest, EveryPoolKindHasExactlyOneTemplate) {
    std::vector<std::string> keys;
    ASSERT_TRUE(engine::ReadField(*Data(PoolManager::kAssetKey), "poolObjects", keys));
    std::map<std::string, int> kinds;
    for (const std::string& key : keys) {
        auto t = engine_->assets.LoadTemplateNow(key);
        ASSERT_TRUE(t) << "pool template " << key << " is missing";
        // Taken from the root's components; if several carry a poolType string, the last one
        // counts. With none the name stays empty and the check after the loop reports the
        // template.
        std::string kind;
        for (const Json& c : t->json().value("components", Json::array()))
            if (c.contains("poolType") && c["poolType"].is_string()) kind = c["poolType"].get<std::string>();
        EXPECT_TRUE(PoolTypeFromName(kind)) << key << " supplies no known kind";
        ++kinds[kind];
        EXPECT_NE(t->json().value("children", Json::array()).size(), 0u) << key;
    }
    // Indexing the map creates a 0 for a kind that no template supplied, so a missing kind shows
    // as 0 and a doubled one as 2, both different from the expected 1.
    for (int i = 0; i < kPoolTypeCount; ++i)
        EXPECT_EQ(kinds[PoolTypeName(static_cast<ePoolType>(i))], 1) << PoolTypeName(static_cast<ePoolType>(i));
}

} // namespace
