// The stored player record: any text the store may hold is read without a crash, and what the game
// would write back reads again as the same record.
#include <string>
#include <vector>

#include "data/UserData.h"
#include "engine/util/Json.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    auto json = engine::ParseJson(fuzz::Text(data, size), "the stored player record");
    if (!json || !json->is_object()) return 0;
    std::vector<std::string> rejected;
    UserData record = UserData::FromJson(*json, &rejected);
    std::string saved = record.ToText();
    auto again = engine::ParseJson(saved, "the written player record");
    fuzz::Require(again && again->is_object(), "a written record is a JSON object");
    std::vector<std::string> rejectedAgain;
    UserData reread = UserData::FromJson(*again, &rejectedAgain);
    fuzz::Require(rejectedAgain.empty(), "a written record reads without rejected fields");
    fuzz::Require(reread.ToText() == saved, "a written record reads back as the same record");
    return 0;
}
