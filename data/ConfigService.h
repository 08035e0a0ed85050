#pragma once
// Sandbox treasure table and the starting-item draws. Loads its table once the table exists.
#include "core/ServiceBase.h"

class ConfigService : public ServiceBase {
public:
    BW_CLASS_NAME(ConfigService)
};
