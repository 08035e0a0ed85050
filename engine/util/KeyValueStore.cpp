/*
 * Keeps text values by key in an SQLite table, with writes committed either on the calling thread
 * or by an I/O thread. In background mode a write enters a queue and a map of newest values per
 * key; the thread commits queued writes in order, and single-key reads consult the map before the
 * table. Opening checks the file first, moves an unreadable one aside and falls back to an
 * in-memory database when no file can be used. Public calls belong to one owner thread, which
 * waits for the queue to drain before it replaces or closes the connection.
 */
#include "engine/util/KeyValueStore.h"

#include <chrono>
#include <condition_variable>
#include <ctime>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>

#include <sqlite3.h>

#include "engine/util/Log.h"

namespace engine {

namespace {

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Leaves a statement ready for the next use however the current one ends.
class StatementUse {
  public:
    // The statement stays owned by its Statement holder; this object must end before that holder
    // is reset.
    explicit StatementUse(sqlite3_stmt* statement) : statement(statement) {}
    ~StatementUse() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

    // SQLITE_STATIC means SQLite keeps the pointer without copying, so the text must outlive this
    // use; the destructor then clears the binding. Indexes start at 1.
    bool BindText(int index, std::string_view text) {
        return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8) ==
               SQLITE_OK;
    }
    int Step() { return sqlite3_step(statement); }
    // The text is fetched before the byte count so that the count describes its UTF-8 form. The
    // bytes are copied because SQLite's pointer dies at the next step or reset, and the explicit
    // length keeps embedded zero bytes. An SQL NULL reads as an empty string.
    std::string ColumnText(int column) {
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        int bytes = sqlite3_column_bytes(statement, column);
        return text ? std::string(text, static_cast<std::size_t>(bytes)) : std::string();
    }

  private:
    sqlite3_stmt* statement;
};

// Unreadable lets Open move the file aside and start afresh; Failed, such as a database locked by
// another process, leaves the file where it is.
enum class OpenResult { Ok, Unreadable, Failed };

// Extended SQLite codes hold the primary code in their low byte: 267 (SQLITE_CORRUPT_VTAB) masks
// to 11 (SQLITE_CORRUPT) and so counts as unreadable.
bool IsUnreadableCode(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

std::string TimestampSuffix() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return buffer;
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path result = path;
    result += std::string(suffix);
    return result;
}

} // namespace

// The owner thread alone opens, closes or swaps the connection; the I/O thread only runs Commit on
// it. The two mutexes are not held together: the loop releases lock before taking dbLock, and
// readers finish with Pending before they take dbLock. Keep it so, or a lock order has to be
// defined.
struct KeyValueStore::Impl {
    sqlite3* db = nullptr;
    std::filesystem::path path;
    bool inMemory = false;
    Statement get, set, remove, keys, begin, commit, rollback;

    // ---- background commits ----
    // A write: a value per key, none for a delete.
    using Entries = std::vector<std::pair<std::string, std::optional<std::string>>>;
    // The serial tells a finished commit whether a newer write of the same key has replaced its
    // entry in pending.
    struct Write {
        uint64_t serial;
        Entries entries;
    };
    std::mutex dbLock; // the connection: the I/O thread's commit, the main thread's reads
    mutable std::mutex lock; // all below
    mutable std::condition_variable wake, idle;
    std::deque<Write> waiting;
    bool committing = false, stopping = false;
    std::thread io;
    uint64_t lastSerial = 0;
    // The newest value asked for of every key with a write not yet committed (none: deleted).
    std::unordered_map<std::string, std::pair<uint64_t, std::optional<std::string>>> pending;
    std::vector<std::string> failures;

    // The thread must drain the queue and end before Close, since its last commits still use the
    // connection and the prepared statements.
    ~Impl() {
        StopCommitting();
        Close();
    }

    bool background() const { return io.joinable(); }

    // Does nothing when the thread already runs. The flag is cleared for a restart after an
    // earlier stop; no thread exists at that point, so no lock is needed.
    void StartCommitting() {
        if (io.joinable()) return;
        stopping = false;
        io = std::thread([this] { CommitLoop(); });
    }

    void StopCommitting() {
        if (!io.joinable()) return;
        {
            // Set under the lock so the loop cannot miss the change between testing its condition
            // and going to sleep. The join below returns only after the remaining writes have been
            // tried.
            std::unique_lock<std::mutex> l(lock);
            stopping = true;
        }
        wake.notify_all();
        io.join();
    }

    void WaitIdle() const {
        if (!io.joinable()) return;
        std::unique_lock<std::mutex> l(lock);
        // Both conditions are needed: a write being committed has already left the queue, so an
        // empty queue alone does not mean its data is on disk.
        idle.wait(l, [this] { return waiting.empty() && !committing; });
    }

    void CommitLoop() {
        std::unique_lock<std::mutex> l(lock);
        for (;;) {
            // A stop request wakes the loop but does not end it while writes remain; it exits only
            // on an empty queue.
            wake.wait(l, [this] { return stopping || !waiting.empty(); });
            if (waiting.empty()) break; // stopping, and everything asked for is committed
            Write w = std::move(waiting.front());
            waiting.pop_front();
            committing = true;
            // The queue lock is dropped for the slow disk work, so the owner thread can go on
            // queuing writes and answering reads from pending.
            l.unlock();
            std::string error;
            {
                std::lock_guard<std::mutex> db(dbLock);
                Commit(w.entries, error);
            }
            l.lock();
            committing = false;
            // The error text, not Commit's return value, carries the outcome here. It is stored
            // for the owner thread to log. The pending entries go only after the commit, so a read
            // in between still finds the new value. With writes 5 and 6 both setting one key,
            // finishing 5 leaves the entry of 6 in place.
            if (!error.empty()) failures.push_back(std::move(error));
            // Committed (or failed, and then the file holds what reads should see): reads go to it.
            for (const auto& [key, value] : w.entries)
                if (auto it = pending.find(key); it != pending.end() && it->second.first == w.serial)
                    pending.erase(it);
            if (waiting.empty()) idle.notify_all();
        }
        committing = false;
        idle.notify_all();
    }

    // Queues a write; a delete takes its key out of the writes still waiting.
    void Queue(Entries entries) {
        {
            // One lock covers both pending and the queue, so the loop cannot take a write before
            // its pending entries exist. A write already being committed is no longer in the queue
            // and stays untouched; a delete queued now runs after it.
            std::lock_guard<std::mutex> l(lock);
            uint64_t serial = ++lastSerial;
            for (const auto& entry : entries) {
                // A named reference, not a structured binding: clang before 16 cannot capture those.
                const auto& key = entry.first;
                if (!entry.second)
                    for (Write& w : waiting)
                        std::erase_if(w.entries, [&key](const auto& e) { return e.first == key; });
                pending[key] = {serial, entry.second};
            }
            // Writes emptied by a delete are dropped before the new one is added, sparing the
            // thread a transaction with nothing in it.
            std::erase_if(waiting, [](const Write& w) { return w.entries.empty(); });
            waiting.push_back({serial, std::move(entries)});
        }
        wake.notify_one();
    }

    // What a read must answer from the writes still waiting: none when no write of the key waits.
    std::optional<std::optional<std::string>> Pending(std::string_view key) const {
        std::lock_guard<std::mutex> l(lock);
        if (pending.empty()) return std::nullopt;
        auto it = pending.find(std::string(key));
        if (it == pending.end()) return std::nullopt;
        // The outer optional is engaged even when the inner one is empty. Callers thus tell three
        // cases apart: no write waits (ask the table), a delete waits (the key is absent), or a
        // value waits.
        return it->second.second;
    }

    void ReportFailures() {
        std::vector<std::string> report;
        {
            // The list is swapped out under the lock and logged after its release, so logging does
            // not hold up the I/O thread.
            std::lock_guard<std::mutex> l(lock);
            report.swap(failures);
        }
        for (const std::string& f : report) Log::Error("{}", f);
    }

    // One transaction: every value set, every delete done, or nothing.
    bool Commit(const Entries& entries, std::string& error) {
        // Runs on the I/O thread under dbLock, or directly on the owner thread when no I/O thread
        // exists.
        if (!db) {
            error = "Store write refused: the store is not open";
            return false;
        }
        {
            // BEGIN IMMEDIATE takes the database's write lock at once, so a conflict with another
            // connection shows here, before any entry is written. The inner scope resets the
            // statement before the entries run.
            StatementUse begin(this->begin.get());
            if (begin.Step() != SQLITE_DONE) {
                error = "Store write failed to start: " + LastError();
                return false;
            }
        }
        for (const auto& [key, value] : entries) {
            // An entry without a value uses the delete statement, which has one parameter. Entries
            // run in order, so for a key given twice the later one wins. Deleting an absent key
            // also ends in SQLITE_DONE and counts as success.
            StatementUse use(value ? set.get() : remove.get());
            bool ok = use.BindText(1, key) && (!value || use.BindText(2, *value)) && use.Step() == SQLITE_DONE;
            if (!ok) {
                // The message is read before the rollback, which would replace the connection's
                // last error.
                error = "Store write of " + key + " failed: " + LastError();
                StatementUse rollback(this->rollback.get());
                rollback.Step();
                return false;
            }
        }
        StatementUse commit(this->commit.get());
        if (commit.Step() != SQLITE_DONE) {
            error = "Store write failed to commit: " + LastError();
            StatementUse rollback(this->rollback.get());
            rollback.Step();
            return false;
        }
        return true;
    }

    // Statements are finalized before the connection closes; otherwise sqlite3_close_v2 would keep
    // it alive until the last one goes. The I/O thread is left running, so the background setting
    // survives a reopen. Calling this twice is harmless.
    void Close() {
        get.reset();
        set.reset();
        remove.reset();
        keys.reset();
        begin.reset();
        commit.reset();
        rollback.reset();
        if (db) sqlite3_close_v2(db);
        db = nullptr;
        path.clear();
        inMemory = false;
    }

    // The connection is null after a failed open only when SQLite could not allocate it, hence the
    // fixed text.
    std::string LastError() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

    bool Exec(const char* sql, int& code, std::string& message) {
        char* error = nullptr;
        code = sqlite3_exec(db, sql, nullptr, nullptr, &error);
        if (code != SQLITE_OK) {
            // SQLite allocates this message, so it is copied first and then released with
            // sqlite3_free. It may be null, in which case the code's general description is used.
            message = error ? error : sqlite3_errstr(code);
            sqlite3_free(error);
            return false;
        }
        return true;
    }

    bool Prepare(Statement& statement, const char* sql, int& code, std::string& message) {
        sqlite3_stmt* raw = nullptr;
        code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        // Ownership is taken before the code is checked; on failure raw is null, so the holder
        // ends up empty.
        statement.reset(raw);
        if (code != SQLITE_OK) {
            message = LastError();
            return false;
        }
        return true;
    }

    // Opens the database and checks it is whole and ours; on any failure the connection is closed.
    OpenResult Connect(const std::string& target, bool memory, std::string& message) {
        Close();
        // SQLite usually hands back a connection even when opening fails, which is why the failure
        // path below closes it too. Opening reads little of the file, so damage tends to show up
        // in Setup.
        int code = sqlite3_open_v2(target.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        OpenResult result = OpenResult::Failed;
        if (code != SQLITE_OK) {
            message = LastError();
            result = IsUnreadableCode(code) ? OpenResult::Unreadable : OpenResult::Failed;
        } else {
            result = Setup(memory, message);
        }
        if (result != OpenResult::Ok) {
            Close();
            return result;
        }
        inMemory = memory;
        if (!memory) path = target;
        return OpenResult::Ok;
    }

    OpenResult Setup(bool memory, std::string& message) {
        int code = SQLITE_OK;
        // Captures code by reference, so each call classifies the latest result.
        auto fail = [&] { return IsUnreadableCode(code) ? OpenResult::Unreadable : OpenResult::Failed; };
        sqlite3_busy_timeout(db, 2000);
        if (!Exec("PRAGMA synchronous=FULL", code, message)) return fail();
        if (!memory) {
            Statement check;
            if (!Prepare(check, "PRAGMA quick_check", code, message)) return fail();
            // Declared after check, so it is destroyed first and resets the statement before it is
            // finalized. Both end with this block, leaving no read open when the journal mode
            // changes later.
            StatementUse use(check.get());
            code = use.Step();
            if (code != SQLITE_ROW) {
                message = LastError();
                return fail();
            }
            std::string verdict = use.ColumnText(0);
            if (verdict != "ok") {
                message = "integrity check: " + verdict;
                return OpenResult::Unreadable;
            }
        }
        if (!Exec("CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value TEXT NOT NULL)", code, message))
            return fail();
        // A kv table of some other shape is not ours to read: treat it like a damaged file.
        bool prepared = Prepare(get, "SELECT value FROM kv WHERE key = ?1", code, message) &&
                        Prepare(set,
                                "INSERT INTO kv(key, value) VALUES(?1, ?2) "
                                "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                                code, message) &&
                        Prepare(remove, "DELETE FROM kv WHERE key = ?1", code, message) &&
                        Prepare(keys, "SELECT key FROM kv ORDER BY key", code, message) &&
                        Prepare(begin, "BEGIN IMMEDIATE", code, message) &&
                        Prepare(commit, "COMMIT", code, message) &&
                        Prepare(rollback, "ROLLBACK", code, message);
        // A missing column makes preparation fail with the generic SQLITE_ERROR, which here means
        // a foreign table. Other codes keep their usual meaning: SQLITE_BUSY, for example, gives
        // Failed, and the file is not moved.
        if (!prepared) return (code & 0xff) == SQLITE_ERROR ? OpenResult::Unreadable : fail();
        // Switched only once the file proved readable, so a file set aside keeps its bytes.
        // WAL with synchronous=FULL: a commit is one append and one fsync, readers never see a torn
        // write, and a crash or power cut keeps every committed save. The store is written rarely,
        // so the extra fsync of FULL over NORMAL costs nothing a player notices.
        if (!memory && !Exec("PRAGMA journal_mode=WAL", code, message)) return fail();
        return OpenResult::Ok;
    }

    // Moves the database and its journal files aside under one timestamped name.
    bool SetAside(const std::filesystem::path& file, std::filesystem::path& moved) {
        std::string stamp = ".unreadable-" + TimestampSuffix();
        std::error_code ec;
        moved = WithSuffix(file, stamp);
        // A rename can replace an existing file on POSIX systems, so a taken name gets -2, then -3
        // and so on. This matters when two files are set aside within the same second.
        for (int n = 2; std::filesystem::exists(moved, ec) && n < 1000; ++n)
            moved = WithSuffix(file, stamp + "-" + std::to_string(n));
        std::filesystem::rename(file, moved, ec);
        if (ec) {
            Log::Error("Cannot move the unreadable store {} aside: {}", file.string(), ec.message());
            return false;
        }
        // A journal left beside a fresh file would be replayed into it, so it goes with the old one.
        for (const char* journal : {"-wal", "-shm", "-journal"}) {
            auto from = WithSuffix(file, journal);
            if (!std::filesystem::exists(from, ec)) continue;
            std::filesystem::rename(from, WithSuffix(moved, journal), ec);
            if (ec) {
                Log::Error("Cannot move {} aside: {}", from.string(), ec.message());
                // The main file has already moved by now; answering false keeps Open from creating
                // a fresh database beside the journal left behind.
                return false;
            }
        }
        return true;
    }

    // If even this fails, Connect leaves the connection null: reads then give defaults and writes
    // are refused.
    void FallBackToMemory() {
        std::string message;
        if (Connect(":memory:", true, message) == OpenResult::Ok)
            Log::Error("Keeping data in memory for this session; it will not be saved");
        else
            Log::Error("Cannot open even an in-memory store: {}", message);
    }
};

KeyValueStore::KeyValueStore() : impl(std::make_unique<Impl>()) {}

// Defaulted here, where Impl is complete, because the header only declares it and unique_ptr needs
// the full type to delete it.
KeyValueStore::~KeyValueStore() = default;

bool KeyValueStore::Open(const std::filesystem::path& path) {
    // Writes queued for the old database must land there before the connection changes. Once idle,
    // the thread sleeps without touching the connection, and no new write can arrive while the
    // owner thread is in here.
    impl->WaitIdle();
    impl->ReportFailures();
    impl->Close();
    std::error_code ec;
    // A bare file name has no parent, so there is no folder to create and ec stays clear.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
        Log::Error("Cannot create the folder of the store {}: {}", path.string(), ec.message());
        impl->FallBackToMemory();
        return false;
    }
    std::string message;
    OpenResult result = impl->Connect(path.string(), false, message);
    if (result == OpenResult::Unreadable) {
        std::filesystem::path moved;
        if (impl->SetAside(path, moved)) {
            Log::Error("The store {} is unreadable ({}); kept it as {} and started a fresh one",
                       path.string(), message, moved.string());
            // The path is free now, so this creates a new file. If it fails, message holds the new
            // reason and the memory fallback follows.
            result = impl->Connect(path.string(), false, message);
        }
    }
    if (result == OpenResult::Ok) return true;
    Log::Error("Cannot open the store {}: {}", path.string(), message);
    impl->FallBackToMemory();
    return false;
}

// Connect closes the current database itself, so a failure here leaves the store closed rather
// than on its old file.
bool KeyValueStore::OpenInMemory() {
    impl->WaitIdle();
    impl->ReportFailures();
    std::string message;
    if (impl->Connect(":memory:", true, message) == OpenResult::Ok) return true;
    Log::Error("Cannot open an in-memory store: {}", message);
    return false;
}

void KeyValueStore::Close() {
    impl->WaitIdle();
    impl->ReportFailures();
    impl->Close();
}

void KeyValueStore::SetBackgroundCommit(bool on) {
    if (on) {
        impl->StartCommitting();
        return;
    }
    impl->StopCommitting();
    impl->ReportFailures();
}

bool KeyValueStore::backgroundCommit() const {
    return impl->background();
}

void KeyValueStore::WaitForCommits() const {
    impl->WaitIdle();
    impl->ReportFailures();
}

size_t KeyValueStore::PendingCommits() const {
    std::lock_guard<std::mutex> l(impl->lock);
    // The write in progress has left the queue and is added back: two waiting and one committing
    // give 3. A write of several pairs counts once.
    return impl->waiting.size() + (impl->committing ? 1 : 0);
}

bool KeyValueStore::IsOpen() const {
    return impl->db != nullptr;
}

bool KeyValueStore::IsInMemory() const {
    return impl->inMemory;
}

const std::filesystem::path& KeyValueStore::Path() const {
    return impl->path;
}

bool KeyValueStore::Has(std::string_view key) const {
    impl->ReportFailures();
    if (!impl->db) return false;
    // Pending must be asked before the table. In the reverse order a commit could finish between
    // the two steps, and the answer would be the old row although the new value was already asked
    // for.
    if (auto waiting = impl->Pending(key)) return waiting->has_value();
    std::lock_guard<std::mutex> db(impl->dbLock);
    StatementUse use(impl->get.get());
    if (!use.BindText(1, key)) return false;
    int code = use.Step();
    if (code != SQLITE_ROW && code != SQLITE_DONE)
        Log::Error("Store read of {} failed: {}", key, impl->LastError());
    return code == SQLITE_ROW;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    impl->ReportFailures();
    if (!impl->db) return std::string(defaultValue);
    // A waiting delete yields the default, even while the table still holds the old value.
    if (auto waiting = impl->Pending(key)) return waiting->value_or(std::string(defaultValue));
    std::lock_guard<std::mutex> db(impl->dbLock);
    StatementUse use(impl->get.get());
    if (!use.BindText(1, key)) return std::string(defaultValue);
    int code = use.Step();
    // The text is copied into the result before the statement is reset and the lock released.
    if (code == SQLITE_ROW) return use.ColumnText(0);
    if (code != SQLITE_DONE) Log::Error("Store read of {} failed: {}", key, impl->LastError());
    return std::string(defaultValue);
}

bool KeyValueStore::SetString(std::string_view key, std::string_view value) {
    return SetStrings({{std::string(key), std::string(value)}});
}

bool KeyValueStore::SetStrings(const std::vector<std::pair<std::string, std::string>>& entries) {
    impl->ReportFailures();
    if (!impl->db) {
        Log::Error("Store write refused: the store is not open");
        return false;
    }
    Impl::Entries writes;
    writes.reserve(entries.size());
    for (const auto& [key, value] : entries) writes.emplace_back(key, value);
    // In background mode true means the write was queued, not that it is on disk; a failed commit
    // is logged by a later call.
    if (impl->background()) {
        impl->Queue(std::move(writes));
        return true;
    }
    std::string error;
    if (impl->Commit(writes, error)) return true;
    Log::Error("{}", error);
    return false;
}

bool KeyValueStore::DeleteKey(std::string_view key) {
    impl->ReportFailures();
    if (!impl->db) return false;
    if (impl->background()) {
        impl->Queue({{std::string(key), std::nullopt}});
        return true;
    }
    // Without an I/O thread no lock is needed, and a lone statement outside BEGIN is its own
    // transaction in SQLite.
    StatementUse use(impl->remove.get());
    if (!use.BindText(1, key) || use.Step() != SQLITE_DONE) {
        Log::Error("Store delete of {} failed: {}", key, impl->LastError());
        return false;
    }
    return true;
}

std::vector<std::string> KeyValueStore::Keys() const {
    // The listing reads the table alone and does not merge pending, so queued writes have to be
    // committed first. Sorting is by bytes, which puts Z before a.
    WaitForCommits();
    std::vector<std::string> result;
    if (!impl->db) return result;
    std::lock_guard<std::mutex> db(impl->dbLock);
    StatementUse use(impl->keys.get());
    int code;
    while ((code = use.Step()) == SQLITE_ROW)
        result.push_back(use.ColumnText(0));
    if (code != SQLITE_DONE) Log::Error("Store key listing failed: {}", impl->LastError());
    return result;
}

} // namespace engine

namespace engine {

std::optional<std::string> KeyValueStore::KeepAside(std::string_view prefix, std::string_view value) {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    std::string base = std::string(prefix) + stamp;
    std::string key = base;
    // Has also sees writes still queued, so two calls with one prefix in the same second get
    // different keys: the plain stamp, then the stamp with -2.
    for (int n = 2; Has(key); ++n) key = base + "-" + std::to_string(n);
    if (!SetString(key, value)) return std::nullopt;
    return key;
}

}  // namespace engine
