#include "ui/UI_LoadingMenu.h"

BW_REGISTER_COMPONENT(UI_LoadingMenu);
