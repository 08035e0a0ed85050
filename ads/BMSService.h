#pragma once
// Paces the advertisements the player did not ask for, by a record fetched at start-up.
#include "core/ServiceBase.h"

class BMSService : public ServiceBase {
public:
    BW_CLASS_NAME(BMSService)
    void Init() override;
};
