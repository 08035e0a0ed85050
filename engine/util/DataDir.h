#pragma once

#include <filesystem>

namespace engine {

// Where the player's data lives: the --data-dir override, else $XDG_DATA_HOME/blockwalker, else
// $HOME/.local/share/blockwalker. The folder is created when missing.
class DataDir {
  public:
    static void SetOverride(const std::filesystem::path& dir);
    static void ClearOverride();

    static std::filesystem::path Resolve();
    // The key-value store file inside the data folder.
    static std::filesystem::path StorePath();

    static constexpr const char* StoreFileName = "blockwalker.db";
};

} // namespace engine
