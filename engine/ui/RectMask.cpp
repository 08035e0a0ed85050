#include "engine/ui/RectMask.h"

namespace engine {
BW_REGISTER_COMPONENT(RectMask);
}  // namespace engine
