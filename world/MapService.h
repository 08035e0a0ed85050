#pragma once
// The level templates and the saved sandbox world.
#include "core/ServiceBase.h"
#include "engine/core/Math.h"

class MapService : public ServiceBase {
public:
    BW_CLASS_NAME(MapService)
    int mapCount = 50;
    int MapCount() const { return mapCount; }
    bool HasMapData() const { return false; }
    void DeleteMapData() {}
    engine::Vec3 GetSavePlayerPosition() const { return {}; }
    void SavePlayerResetPoint(engine::Vec3) {}
    // The day and time of the saved world; false when no world is saved.
    bool GetSavedClock(int& day, float& time) const {
        (void)day;
        (void)time;
        return false;
    }
};
