#pragma once
// The remote advertising-control record, with its built-in defaults.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

using AdPair = std::vector<int>;  // entry 0: advertisement type, entry 1: weight

struct BMSConfig {
    int nativeAd = 1;
    int nativeAd_lvChance = 3;
    int nativeAd_otherAd = 0;
    int nativeAd_downloadChance = 0;
    float nativeAd_closeBtnShowTime = 0;
    int nativeAd_closeBtnMove = 0;
    float nativeAd_showTime = 1.0f;
    int nativeAd_main = 0;
    int nativeAd_numAd = -1;
    int nativeAd_dclickAd = -1;
    int ip = 0;
    int screenAd_intervalNum = -1;
    std::string natId;
    int adCoolTime = 40;
    std::vector<AdPair> endSceneType{{0, 0}};
    std::vector<AdPair> anyButType{{0, 0}};
    int wxWuchuGate = 1;
    std::vector<AdPair> banPosType{{0, 0}};
    int banPosCloseChance = 0;
    int wxbannerST = 1000;
    int wxButtomMT = 2500;
    int wxFullST = 500;
    int Debug = 0;
    std::vector<int> Video1gateAD{4, 0};

    BMSConfig() { ToDefault(); }
    // Every field with a default back to it, except ip, natId, Debug and Video1gateAD.
    void ToDefault();
    // Applies the fields present in a received "data" object over the defaults. Lists are appended to
    // the default pair; a field of the wrong type keeps its default (logged). False when `data` is no record.
    bool ApplyData(const nlohmann::json& data);
    // The fetched record's own reset: ip = 1 puts the defaults back in force.
    void CheckBMSConfit();
};
