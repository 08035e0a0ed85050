/*
 * Registers the component; its callback forwarding is written inline in the header.
 */
#include "engine/ui/PointerHandler.h"

namespace engine {
BW_REGISTER_COMPONENT(PointerHandler);
}  // namespace engine
