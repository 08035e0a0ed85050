#pragma once
// Owns the player record: reads it at start-up, saves it at the fixed save moments.
#include <memory>

#include "core/ServiceBase.h"
#include "data/UserData.h"

class UserDataService : public ServiceBase {
public:
    BW_CLASS_NAME(UserDataService)
    std::unique_ptr<UserData> userData = std::make_unique<UserData>();
    // Re-checks the tutorial step at the start of a game.
    void CheckOnReSetGuideStep() {}
};
