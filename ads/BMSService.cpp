#include "ads/BMSService.h"

#include "core/GameSettings.h"
#include "engine/util/Log.h"

void BMSService::Init() {
    asyncLoadDone = false;
    if (GameSettings::Get().configHost.empty())
        engine::Log::Info("BMSService: no configuration host set, the advertising defaults are in force");
    asyncLoadDone = true;
}
