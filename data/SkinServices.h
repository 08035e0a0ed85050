#pragma once
// Skin table, random locked skin and skin figures. Its load arrives with the skin table.
#include "core/ServiceBase.h"

class SkinServices : public ServiceBase {
public:
    BW_CLASS_NAME(SkinServices)
};
