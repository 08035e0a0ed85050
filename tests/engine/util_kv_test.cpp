/*
 * Tests the SQLite-backed key-value store and the choice of the folder it lives in. Most store
 * tests write through one KeyValueStore, let it close, and open the same file again, so that what
 * is read comes from disk and not from memory. Others damage the file first, block its folder, or
 * move commits to the background, and check that the store stays usable and what becomes of the
 * data. Scratch folders and environment variables are tied to scope and put back afterwards,
 * because both outlive a single test.
 */
#include "engine/util/DataDir.h"
#include "engine/util/KeyValueStore.h"
#include "engine/util/Log.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using engine::KeyValueStore;
using engine::LogCapture;
using engine::LogLevel;

// A fresh folder per test, removed afterwards; the process id keeps parallel runs apart.
class ScratchDir {
  public:
    // Clears what an aborted run may have left. The folder itself is not created here: some tests
    // need it absent so that Open has to make it.
    explicit ScratchDir(const std::string& name)
        : path(fs::path(::testing::TempDir()) / ("bw_kv_" + std::to_string(getpid()) + "_" + name)) {
        fs::remove_all(path);
    }
    ~ScratchDir() {
        // With an error code the removal reports failure instead of throwing, which in a
        // destructor would end the test program.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    // A copy would delete the folder while the other object still uses it.
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const fs::path path;
};

// Binary mode keeps the bytes as they are for comparison. A file that cannot be opened reads as an
// empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

std::vector<fs::path> FilesStartingWith(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
    return found;
}

TEST(KeyValueStoreTest, ValuesSurviveReopenWithAwkwardKeysAndText) {
    ScratchDir scratch("persist");
    // Neither of the two parent folders exists yet, so opening has to create them.
    fs::path file = scratch.path / "a" / "b" / "blockwalker.db";
    const std::string injection = "x'); DROP TABLE kv; --";
    // The explicit length of 10 keeps the NUL and what follows it; a plain literal would stop
    // after "nul". It serves as key and value, so both must be stored by length.
    const std::string withNul("nul\0inside", 10);
    {
        KeyValueStore store;
        ASSERT_TRUE(store.Open(file));
        EXPECT_FALSE(store.IsInMemory());
        EXPECT_TRUE(store.SetString("gold", "10"));
        EXPECT_TRUE(store.SetString("gold", "25"));
        EXPECT_TRUE(store.SetString(injection, "获取服务失败"));
        EXPECT_TRUE(store.SetString("empty", ""));
        EXPECT_TRUE(store.SetString(withNul, withNul));
        EXPECT_TRUE(store.SetStrings({{"world", "{\"w\":1}"}, {"record", "{}"}}));
        EXPECT_TRUE(store.SetString("gone", "soon"));
        EXPECT_TRUE(store.DeleteKey("gone"));
        // Deleting an absent key counts as success.
        EXPECT_TRUE(store.DeleteKey("never there"));
    }
    // The first store was closed at the end of its block, so this one has only the file to read
    // from.
    KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    EXPECT_EQ(store.GetString("gold"), "25");
    EXPECT_EQ(store.GetString(injection), "获取服务失败");
    EXPECT_TRUE(store.Has("empty"));
    // An empty value is still a value: the default is for missing keys.
    EXPECT_EQ(store.GetString("empty", "default"), "");
    EXPECT_EQ(store.GetString(withNul), withNul);
    EXPECT_FALSE(store.Has("gone"));
    EXPECT_EQ(store.GetString("gone", "fallback"), "fallback");
    // Keys come back sorted, so the expected order differs from the order of writing. The quote
    // and the DROP TABLE in the last one were stored as plain text.
    EXPECT_EQ(store.Keys(),
              (std::vector<std::string>{"empty", "gold", withNul, "record", "world", injection}));
}

TEST(KeyValueStoreTest, InMemoryStoreWorksAndAClosedStoreAnswersDefaults) {
    KeyValueStore store;
    // Before any open, a write reports failure and a read gives the caller's default, and closing
    // brings the store back to that state.
    EXPECT_FALSE(store.SetString("k", "v"));
    EXPECT_EQ(store.GetString("k", "d"), "d");
    ASSERT_TRUE(store.OpenInMemory());
    EXPECT_TRUE(store.IsInMemory());
    EXPECT_TRUE(store.Path().empty());
    EXPECT_TRUE(store.SetString("k", "v"));
    EXPECT_EQ(store.GetString("k"), "v");
    store.Close();
    EXPECT_FALSE(store.IsOpen());
    EXPECT_FALSE(store.Has("k"));
    EXPECT_TRUE(store.Keys().empty());
}

// One way of spoiling a store file. The name becomes part of the scratch folder and of the test's
// name, so it must be unique and hold only letters, digits and underscores.
struct DamagedCase {
    const char* name;
    std::function<void(const fs::path&)> damage;
};

void WriteGarbage(const fs::path& file) {
    std::ofstream(file, std::ios::binary) << std::string(3000, 'Z') << "not a database";
}

// Leaves the first page, with the SQLite header, intact, so the file still looks like a database
// and the damage shows only further in. The 200 values of 100 bytes make sure there is a second
// page, and the inner block closes the store before its file is changed.
void DamageSecondPage(const fs::path& file) {
    {
        KeyValueStore store;
        ASSERT_TRUE(store.Open(file));
        for (int i = 0; i < 200; ++i)
            store.SetString("key" + std::to_string(i), std::string(100, 'v'));
    }
    // Opening for both reading and writing keeps the existing content; an output stream alone
    // would empty the file.
    std::fstream io(file, std::ios::binary | std::ios::in | std::ios::out);
    io.seekp(4096);
    io << std::string(4096, '\x5a');
}

// Makes a sound SQLite file whose kv table has other columns, so it opens without error but does
// not fit the store. A failed ASSERT here leaves this helper, not the test that called it.
void CreateForeignTable(const fs::path& file) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE kv(a INTEGER, b BLOB)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// GoogleTest looks this up by its name and parameter types to print the case in messages; without
// it the struct would be shown as raw bytes.
void PrintTo(const DamagedCase& c, std::ostream* os) {
    *os << c.name;
}

class DamagedStoreTest : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedStoreTest, UnreadableFileIsKeptAsideAndAFreshStoreStarts) {
    ScratchDir scratch(std::string("damaged_") + GetParam().name);
    const fs::path& dir = scratch.path;
    fs::create_directories(dir);
    fs::path file = dir / "blockwalker.db";
    GetParam().damage(file);
    // Read after the damage and before the open, so the file set aside can be compared byte for
    // byte with what the store found.
    const std::string original = ReadFile(file);

    LogCapture capture;
    KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    EXPECT_TRUE(capture.ContainsFragment(LogLevel::Error, "is unreadable"));
    EXPECT_TRUE(store.Keys().empty());
    EXPECT_TRUE(store.SetString("gold", "5"));

    auto aside = FilesStartingWith(dir, "blockwalker.db.unreadable-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(aside[0]), original);

    // Closing and opening again shows that the replacement at the original path is itself a
    // readable store that keeps its data.
    store.Close();
    ASSERT_TRUE(store.Open(file));
    EXPECT_EQ(store.GetString("gold"), "5");
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedStoreTest,
                         ::testing::Values(DamagedCase{"garbage", WriteGarbage},
                                           DamagedCase{"page", DamageSecondPage},
                                           DamagedCase{"foreign", CreateForeignTable}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(KeyValueStoreTest, UncreatableFolderFallsBackToMemoryWithAnErrorLine) {
    ScratchDir scratch("blocked");
    const fs::path& dir = scratch.path;
    fs::create_directories(dir);
    // A regular file stands where a parent folder is needed, which makes creation fail even for a
    // user whom permissions would not stop.
    std::ofstream(dir / "file") << "a file where a folder should be";
    LogCapture capture;
    KeyValueStore store;
    // Open answers false although the store can be used afterwards: the caller learns that nothing
    // will be kept, but writes and reads go on in memory.
    EXPECT_FALSE(store.Open(dir / "file" / "sub" / "blockwalker.db"));
    EXPECT_TRUE(capture.ContainsFragment(LogLevel::Error, "Cannot create the folder"));
    EXPECT_TRUE(store.IsInMemory());
    EXPECT_TRUE(store.SetString("k", "v"));
    EXPECT_EQ(store.GetString("k"), "v");
}

// Sets or unsets an environment variable for one test, restoring it afterwards.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name(name) {
        // The old value is copied because a later setenv may invalidate the pointer that getenv
        // returned. The optional tells a variable that was unset from one that was empty.
        if (const char* old = std::getenv(name)) previous = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (previous)
            setenv(name, previous->c_str(), 1);
        else
            unsetenv(name);
    }

  private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass string
    // literals.
    const char* name;
    std::optional<std::string> previous;
};

// Background commits: reads see every write asked for, writes land in the order asked, a delete
// drops a write of its key still waiting, and what is on disk after the wait is what was asked.
TEST(KeyValueStoreTest, BackgroundCommitsAreSeenAtOnceKeptInOrderAndADeleteWins) {
    ScratchDir dir("background");
    fs::path file = dir.path / "store.db";
    {
        KeyValueStore store;
        ASSERT_TRUE(store.Open(file));
        store.SetBackgroundCommit(true);
        ASSERT_TRUE(store.backgroundCommit());
        // Seen before it can have been committed.
        ASSERT_TRUE(store.SetStrings({{"world", "w1"}, {"record", "r1"}}));
        // Nothing has waited for a commit yet, so these reads must also take account of writes
        // that are still queued.
        EXPECT_TRUE(store.Has("world"));
        EXPECT_EQ(store.GetString("record"), "r1");
        for (int i = 2; i <= 200; ++i)
            store.SetStrings({{"world", "w" + std::to_string(i)}, {"record", "r" + std::to_string(i)}});
        EXPECT_EQ(store.GetString("world"), "w200");
        // A dead player's world: deleted while saves of it may still wait, it stays deleted.
        store.SetString("doomed", "a world");
        store.SetString("doomed", "a later world");
        store.DeleteKey("doomed");
        EXPECT_FALSE(store.Has("doomed"));
        EXPECT_EQ(store.GetString("doomed", "none"), "none");
        store.SetString("kept", "k");
        // From here on the queue is empty, so the key list below shows the committed state: the
        // deleted key must not have come back through an older queued write.
        store.WaitForCommits();
        EXPECT_EQ(store.PendingCommits(), 0u);
        EXPECT_EQ(store.Keys(), (std::vector<std::string>{"kept", "record", "world"}));
        // A write asked for just before the store goes is committed, not lost.
        store.SetString("last", "words");
    }
    KeyValueStore reopened;
    ASSERT_TRUE(reopened.Open(file));
    // The background mode belongs to the object and is not stored in the file; a newly opened
    // store starts without it.
    EXPECT_FALSE(reopened.backgroundCommit());
    EXPECT_EQ(reopened.GetString("world"), "w200");
    EXPECT_EQ(reopened.GetString("record"), "r200");
    EXPECT_FALSE(reopened.Has("doomed"));
    EXPECT_EQ(reopened.GetString("last"), "words");
    // Turning background commits off waits for them; the store then writes at once again.
    reopened.SetBackgroundCommit(true);
    reopened.SetString("world", "w201");
    reopened.SetBackgroundCommit(false);
    EXPECT_EQ(reopened.PendingCommits(), 0u);
    // A second, read-only connection made directly through SQLite sees just what was committed,
    // whereas the store's own reads would also show a waiting write.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.string().c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* q = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw, "SELECT value FROM kv WHERE key = 'world'", -1, &q, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
    // The text belongs to the statement, so it is compared before the statement is finalized.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)), "w201") << "on disk, not only seen";
    sqlite3_finalize(q);
    sqlite3_close(raw);
}

TEST(DataDirTest, OverrideThenXdgThenHomeAndTheFolderIsCreated) {
    ScratchDir scratch("datadir");
    const fs::path& root = scratch.path;
    std::string xdg = (root / "xdg").string();
    std::string home = (root / "home").string();
    ScopedEnv xdgEnv("XDG_DATA_HOME", xdg.c_str());
    ScopedEnv homeEnv("HOME", home.c_str());

    // The override wins although both variables are set, and resolving creates the folder as well
    // as naming it.
    engine::DataDir::SetOverride(root / "override");
    EXPECT_EQ(engine::DataDir::Resolve(), root / "override");
    EXPECT_TRUE(fs::is_directory(root / "override"));
    // The override is shared by the whole process; left in place, it would decide every lookup
    // below and in later tests.
    engine::DataDir::ClearOverride();

    EXPECT_EQ(engine::DataDir::StorePath(), root / "xdg" / "blockwalker" / "blockwalker.db");
    EXPECT_TRUE(fs::is_directory(root / "xdg" / "blockwalker"));
    {
        // A relative path in this variable is ignored and HOME is used. The end of the block puts
        // the absolute path back.
        ScopedEnv relative("XDG_DATA_HOME", "relative/dir");
        EXPECT_EQ(engine::DataDir::Resolve(), root / "home" / ".local" / "share" / "blockwalker");
    }
    // This holds the same variable as the first guard in this scope. They are destroyed in reverse
    // order, so the scratch path returns first and then the value from before the test.
    ScopedEnv unset("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(engine::DataDir::Resolve(), root / "home" / ".local" / "share" / "blockwalker");
    EXPECT_TRUE(fs::is_directory(root / "home" / ".local" / "share" / "blockwalker"));
}

} // namespace
