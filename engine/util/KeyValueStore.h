#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// A persistent map of key -> text in one SQLite table. Every write is its own transaction, so a
// crash leaves each key either fully old or fully new. Used from one thread; with background commits
// on, the store hands its writes to an I/O thread of its own, which commits them one transaction
// each, in the order they were asked for. Reads see every write already asked for, a delete drops
// a write of that key still waiting (a deleted key never comes back), and WaitForCommits() returns
// once everything asked for is on disk. A commit that fails is logged on the next call.
//
// Failures never throw. An unreadable or corrupt file is moved aside (never deleted) and a fresh
// database takes its place. When even that is impossible the store keeps working in memory for
// the session, so the game runs on, and Open answers false.
class KeyValueStore {
  public:
    KeyValueStore();
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // True when the file at path is in use (possibly a fresh one after a corrupt file was set aside).
    bool Open(const std::filesystem::path& path);
    bool OpenInMemory();
    void Close();

    bool IsOpen() const;
    bool IsInMemory() const;
    // The file in use; empty when in memory.
    const std::filesystem::path& Path() const;

    bool Has(std::string_view key) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool SetString(std::string_view key, std::string_view value);
    // Writes all pairs in one transaction: either all land or none.
    bool SetStrings(const std::vector<std::pair<std::string, std::string>>& entries);
    // True when the key is gone afterwards (deleting a missing key is not a failure).
    bool DeleteKey(std::string_view key);
    // Keeps a value under prefix + a UTC time stamp (with -2, -3... when taken), never overwriting a key.
    // Answers the key used, or none when the write failed.
    std::optional<std::string> KeepAside(std::string_view prefix, std::string_view value);
    // All keys, sorted.
    std::vector<std::string> Keys() const;

    // Off by default. Turning it off waits for the writes still waiting.
    void SetBackgroundCommit(bool on);
    bool backgroundCommit() const;
    void WaitForCommits() const;
    // Writes asked for and not yet committed (tests, the frame log).
    size_t PendingCommits() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

} // namespace engine
