/*
 * Registers the press and release component, whose behaviour sits in its header.
 */
#include "ui/UIPointerHandler.h"

BW_REGISTER_COMPONENT(UIPointerHandler);
