// settings.json: any text is read without a crash, the window sides stay within what a window can
// be, and the settings written back apply as themselves.
#include "core/GameSettings.h"
#include "engine/util/Json.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    auto json = engine::ParseJson(fuzz::Text(data, size), "settings file");
    if (!json) return 0;
    GameSettings settings;
    settings.Apply(*json);
    fuzz::Require(settings.windowWidth >= GameSettings::kMinWindowSide &&
                      settings.windowWidth <= GameSettings::kMaxWindowSide &&
                      settings.windowHeight >= GameSettings::kMinWindowSide &&
                      settings.windowHeight <= GameSettings::kMaxWindowSide,
                  "the window sides are within range");
    GameSettings again;
    again.Apply(settings.ToJson());
    fuzz::Require(again.ToJson() == settings.ToJson(), "written settings apply as themselves");
    return 0;
}
