#include "world/BackGroupManager.h"

BW_REGISTER_COMPONENT(BackGroupManager);
