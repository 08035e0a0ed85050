#include "world/MapManager.h"

BW_REGISTER_COMPONENT(MapManager);
