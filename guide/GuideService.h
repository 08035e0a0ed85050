#pragma once
// The tutorial script. It loads nothing at start-up.
#include "core/ServiceBase.h"

class GuideService : public ServiceBase {
public:
    BW_CLASS_NAME(GuideService)
};
