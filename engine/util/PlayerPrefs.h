#pragma once

#include <filesystem>

#include "engine/util/KeyValueStore.h"

namespace engine {

// The program's one key-value store (player record, saved world). Opened on first use at
// DataDir::StorePath(), and reopened there when the data folder changes. Tests and tools may point
// it at memory or at a file of their own instead. Main thread only. The store of the data folder
// commits in the background (KeyValueStore::SetBackgroundCommit); the others commit at once.
class PlayerPrefs {
  public:
    static KeyValueStore& Store();

    // A fresh, empty store in memory until Reset.
    static void UseInMemory();
    // The store at this file until Reset.
    static void UseFile(const std::filesystem::path& path);
    // Closes the store; the next use opens the one of the data folder again.
    static void Reset();
};

} // namespace engine
