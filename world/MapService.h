#pragma once
// The level templates and the saved sandbox world.
#include "core/ServiceBase.h"

class MapService : public ServiceBase {
public:
    BW_CLASS_NAME(MapService)
    int mapCount = 50;
    int MapCount() const { return mapCount; }
};
