#include "world/MapManager.h"

#include "engine/util/Log.h"

BW_REGISTER_COMPONENT(MapManager);

// The world itself arrives with its own build step; until then these say so.
void MapManager::LoadSandBoxMap(bool isLoadMap) { engine::Log::Warn("MapManager::LoadSandBoxMap({}) is not built yet", isLoadMap); }
void MapManager::SaveCurrentMap() { engine::Log::Warn("MapManager::SaveCurrentMap is not built yet"); }
void MapManager::ReSetMap() { engine::Log::Warn("MapManager::ReSetMap is not built yet"); }
void MapManager::DeleteCurrentMap() {}
void MapManager::LevelClear() {}
void MapManager::CheckGameFinished() {}
// The level counters; their streams come with the world build.
void MapManager::UpdateRandomBlockCount() { ++currentRandomBlockCount; }
void MapManager::UpdateMonsterCount() { --currentMonsterCount; }
engine::Vec2 MapManager::GetCurrentMapRandomBlockPosition() { return {}; }
engine::Vec2 MapManager::GetRootGuideClickPoint(int) { return {}; }
engine::Vec2 MapManager::GetRootGuideMaskPoint(int) { return {}; }
