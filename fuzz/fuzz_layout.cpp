// Level layouts: any text is read without a crash; a layout that reads is built into its object
// tree (nested block and creature templates from assets/ included) without a crash.
#include <memory>
#include <string>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Engine.h"
#include "fuzz/FuzzSupport.h"
#include "world/MapLoader.h"

namespace {
std::unique_ptr<engine::Engine> engineForTemplates;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    engineForTemplates = std::make_unique<engine::Engine>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    MapLoader::Result r = MapLoader::Parse("Map_Fuzz", fuzz::Text(data, size));
    if (!r.ok) return 0;
    auto layout = engine::ObjectTemplate::Parse("Map_Fuzz", r.tree);
    fuzz::Require(layout != nullptr, "a layout that reads makes a template");
    fuzz::Require(layout->Build() != nullptr, "the layout's template builds");
    return 0;
}
