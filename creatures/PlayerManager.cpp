#include "creatures/PlayerManager.h"

BW_REGISTER_COMPONENT(PlayerManager);
