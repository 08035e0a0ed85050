// The remote advertising configuration: any answer body is read without a crash or undefined
// behaviour, and every pair kept is a type and a weight of 0 or more.
#include <string>
#include <vector>

#include "ads/BMSConfig.h"
#include "ads/BMSService.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    BMSConfig config;
    std::string error;
    if (!BMSService::ParseResponse(fuzz::Text(data, size), config, &error)) {
        fuzz::Require(!error.empty(), "an answer that gives no record says why");
        return 0;
    }
    for (const std::vector<AdPair>* list : {&config.endSceneType, &config.anyButType, &config.banPosType}) {
        fuzz::Require(!list->empty(), "the default pair stays first");
        for (const AdPair& pair : *list) fuzz::Require(pair.size() >= 2 && pair[1] >= 0, "a kept pair has a weight of 0 or more");
    }
    fuzz::Require(config.Video1gateAD.size() >= 2, "Video1gateAD keeps two numbers");
    return 0;
}
