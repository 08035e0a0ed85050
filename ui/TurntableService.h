#pragma once
// The lucky wheel tables and draws. Its loads arrive with the wheel tables.
#include "core/ServiceBase.h"

class TurntableService : public ServiceBase {
public:
    BW_CLASS_NAME(TurntableService)
};
