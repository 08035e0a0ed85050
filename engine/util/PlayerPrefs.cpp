#include "engine/util/PlayerPrefs.h"

#include <memory>

#include "engine/util/DataDir.h"

namespace engine {

namespace {

struct PrefsState {
    std::unique_ptr<KeyValueStore> store;
    // True while a test or tool chose the store; the data folder is then not followed.
    bool pinned = false;
};

PrefsState& State() {
    static PrefsState state;
    return state;
}

} // namespace

KeyValueStore& PlayerPrefs::Store() {
    PrefsState& state = State();
    if (state.store && state.pinned) return *state.store;
    std::filesystem::path wanted = DataDir::StorePath();
    // A store that fell back to memory stays as it is: reopening would lose what it holds.
    if (state.store && (state.store->IsInMemory() || state.store->Path() == wanted)) return *state.store;
    state.store = std::make_unique<KeyValueStore>();
    // The game's own store commits on its I/O thread: a save then costs its frame no disk wait.
    if (state.store->Open(wanted)) state.store->SetBackgroundCommit(true);
    return *state.store;
}

void PlayerPrefs::UseInMemory() {
    PrefsState& state = State();
    state.store = std::make_unique<KeyValueStore>();
    state.store->OpenInMemory();
    state.pinned = true;
}

void PlayerPrefs::UseFile(const std::filesystem::path& path) {
    PrefsState& state = State();
    state.store = std::make_unique<KeyValueStore>();
    state.store->Open(path);
    state.pinned = true;
}

void PlayerPrefs::Reset() {
    PrefsState& state = State();
    state.store.reset();
    state.pinned = false;
}

} // namespace engine
