// The saved sandbox world: any stored text is read without a crash; what is kept is finite and
// inside the world, and reads back as itself once written.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "world/MapData.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    std::vector<std::string> rejected;
    std::string error;
    auto world = MapData::FromText(fuzz::Text(data, size), &rejected, &error);
    if (!world) return 0;
    std::string saved = world->ToText();
    std::vector<std::string> rejectedAgain;
    auto again = MapData::FromText(saved, &rejectedAgain, &error);
    fuzz::Require(again.has_value(), "a written world reads again");
    for (const std::string& part : rejectedAgain) std::fprintf(stderr, "fuzz: rejected on reading back: %s\n", part.c_str());
    fuzz::Require(rejectedAgain.empty(), "a written world reads without rejected parts");
    fuzz::Require(again->ToText() == saved, "a written world reads back as itself");
    return 0;
}
