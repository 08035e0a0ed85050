#pragma once
// Builds the world: the sandbox from noise or a level from its template, and its goals.
#include "core/ManagerBase.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Math.h"
#include "engine/core/Stream.h"

namespace engine {
class GameObject;
}

class MapManager : public ManagerBase {
public:
    BW_CLASS_NAME(MapManager)
    engine::GameObject* mapRoot = nullptr;
    engine::GameObject* monsterRoot = nullptr;
    engine::GameObject* neutralRoot = nullptr;

    void LoadSandBoxMap(bool isLoadMap);
    void SaveCurrentMap();
    void ReSetMap();
    void DeleteCurrentMap();
    void LevelClear();
    void CheckGameFinished();
    void UpdateRandomBlockCount();
    void UpdateMonsterCount();
    int GetRandomBlockCount() const { return currentRandomBlockCount; }
    engine::Vec2 GetCurrentMapRandomBlockPosition();
    engine::Vec2 GetRootGuideClickPoint(int index);
    engine::Vec2 GetRootGuideMaskPoint(int index);

    int currentRandomBlockCount = 0;
    int currentMonsterCount = 0;
};
