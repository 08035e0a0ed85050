// Assets by key: loads complete on a later frame; failures answer none and are remembered.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Engine.h"
#include "engine/util/Log.h"
#include "support/GameFixture.h"

using namespace engine;

namespace {
// Each test gets a folder tree of its own and an Engine rooted in it. The files are written before
// the engine is built, and Broken.json is cut off after its key so that parsing it fails.
struct AssetsTest : ::testing::Test {
    void SetUp() override {
        root = bwtest::ScratchDir("assets");
        std::filesystem::create_directories(root / "tables");
        std::filesystem::create_directories(root / "data");
        std::filesystem::create_directories(root / "templates" / "nested");
        std::ofstream(root / "tables" / "Things.json") << R"({"configs":[{"ID":1}]})";
        std::ofstream(root / "data" / "Numbers.json") << R"({"a": 3})";
        std::ofstream(root / "data" / "Broken.json") << R"({"a": )";
        std::ofstream(root / "templates" / "nested" / "Box.json") << R"({"name": "Box"})";
        e = std::make_unique<Engine>(EngineConfig{root.string()});
    }
    void TearDown() override {
        // The engine is destroyed before the folder it is rooted in is removed.
        e.reset();
        std::filesystem::remove_all(root);
    }
    void Frame() { e->Step(1.0f / 60.0f); }
    std::filesystem::path root;
    std::unique_ptr<Engine> e;
};
}  // namespace

TEST_F(AssetsTest, CompletionArrivesOnALaterFrame) {
    std::shared_ptr<const std::string> text;
    std::shared_ptr<const nlohmann::json> data;
    bool called = false;
    // The callbacks write to locals by reference, so the frame that completes the loads has to run
    // before the test returns.
    e->assets.LoadTextAsync("Things", [&](auto t) { text = t; called = true; });
    e->assets.LoadDataAsync("Numbers", [&](auto d) { data = d; });
    EXPECT_FALSE(called) << "never inside the request";
    Frame();
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("configs"), std::string::npos);
    ASSERT_TRUE(data);
    EXPECT_EQ((*data)["a"], 3);
}

TEST_F(AssetsTest, TemplatesAreFoundInSubfoldersAndInstanced) {
    std::shared_ptr<const ObjectTemplate> t;
    // The key is the file name without folder or extension, although the file lies in
    // templates/nested.
    e->assets.LoadTemplateAsync("Box", [&](auto x) { t = x; });
    Frame();
    ASSERT_TRUE(t);
    GameObject* parent = GameObject::Create("parent");
    GameObject* box = t->Instantiate(parent);
    EXPECT_EQ(box->parent(), parent);
    EXPECT_EQ(box->name(), "Box");
}

TEST_F(AssetsTest, MissingAndBrokenAssetsAnswerNoneAndAreListed) {
    LogCapture log;
    int nulls = 0;
    // A failed load still calls back, with a null pointer. Counting the nulls proves that both
    // callbacks ran, which a check on an untouched pointer could not.
    e->assets.LoadTextAsync("Nope", [&](auto t) { nulls += t ? 0 : 1; });
    e->assets.LoadDataAsync("Broken", [&](auto d) { nulls += d ? 0 : 1; });
    Frame();
    EXPECT_EQ(nulls, 2);
    ASSERT_EQ(e->assets.Failures().size(), 2u);
    // Failures are listed in the order of the requests, the missing key first and the unparsable
    // file second.
    EXPECT_EQ(e->assets.Failures()[0].key, "Nope");
    EXPECT_EQ(e->assets.Failures()[1].reason, "not valid JSON");
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "Broken"));
}

TEST_F(AssetsTest, HeldLoadsNeverCompleteAndReleaseRereads) {
    e->assets.HoldKey("Things");
    bool called = false;
    e->assets.LoadTextAsync("Things", [&](auto) { called = true; });
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_FALSE(called);
    // A held request stays counted as pending instead of being dropped or turned into a failure.
    EXPECT_EQ(e->assets.PendingCount(), 1u);

    auto first = e->assets.LoadTextNow("Numbers");
    ASSERT_FALSE(first);  // Numbers is a data asset, not a text asset
    auto text = e->assets.LoadDataNow("Numbers");
    // The stream is a temporary that closes at the end of this statement, so the new content is on
    // disk before the next read. The answer of 3 therefore comes from the cache, and 4 appears
    // after Release.
    std::ofstream(root / "data" / "Numbers.json") << R"({"a": 4})";
    EXPECT_EQ((*e->assets.LoadDataNow("Numbers"))["a"], 3) << "cached until released";
    e->assets.Release("Numbers");
    EXPECT_EQ((*e->assets.LoadDataNow("Numbers"))["a"], 4);
}

// Two engines alive at once (a test's own beside a booted game's): whichever goes first, the one
// left is current, and none is once both are gone; a destroyed one is never handed out again.
TEST_F(AssetsTest, TheCurrentEngineAndAssetsSurviveEitherOrderOfDestruction) {
    // The fixture's own engine must go first; left alive, it would still exist after the other two
    // are gone, and the last checks would fail.
    e.reset();
    for (bool olderFirst : {true, false}) {
        SCOPED_TRACE(olderFirst ? "older destroyed first" : "newer destroyed first");
        auto older = std::make_unique<Engine>(EngineConfig{root.string()});
        auto newer = std::make_unique<Engine>(EngineConfig{root.string()});
        EXPECT_EQ(&Engine::Get(), newer.get());
        EXPECT_EQ(Assets::Current(), &newer->assets);
        // These are references to the owning pointers, so reset through them destroys the engine
        // and empties the owner, whichever order is being tried.
        std::unique_ptr<Engine>& first = olderFirst ? older : newer;
        std::unique_ptr<Engine>& left = olderFirst ? newer : older;
        first.reset();
        ASSERT_TRUE(Engine::Exists());
        EXPECT_EQ(&Engine::Get(), left.get());
        EXPECT_EQ(Assets::Current(), &left->assets);
        left.reset();
        EXPECT_FALSE(Engine::Exists());
        EXPECT_EQ(Assets::Current(), nullptr);
    }
}
