#include "app/GameApp.h"
#include "core/GameLanuncher.h"
#include "core/GameService.h"
#include "data/UserDataService.h"
#include "engine/util/PlayerPrefs.h"
#include "world/MapManager.h"

// Quitting or going to the background keeps the player's progress: the record, and during a running
// sandbox game the world too, exactly as leaving to the menu does.
void SaveOnLeave() {
    // The program may be gone the moment this returns.
    if (SaveProgress()) engine::PlayerPrefs::Store().WaitForCommits();
}

bool SaveProgress() {
    auto* l = GameLanuncher::Ins();
    if (!l || !l->allProgramLoadDone) return false;  // nothing was loaded, so nothing can be lost
    auto* gs = l->GetService<GameService>();
    // The world save writes the record with it, in the same transaction.
    if (gs && gs->IsProcessing() && gs->isSandBox)
        if (auto* map = l->GetManager<MapManager>()) {
            map->SaveCurrentMap();
            return true;
        }
    if (auto* user = l->GetService<UserDataService>()) user->SaveUserData();
    return true;
}
