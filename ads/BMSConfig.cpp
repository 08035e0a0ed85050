/*
 * Holds the advertising record's reset and the code that overlays a received JSON object on it.
 * ApplyData walks the known names and hands each one to a small reader for its type; a reader
 * leaves the field alone when the name is absent and logs a value of the wrong kind. One bad field
 * therefore does not cost the rest of the record. CheckBMSConfit has to run after ApplyData, since
 * the ip it tests arrives with the same data.
 */
#include "ads/BMSConfig.h"

#include <nlohmann/json.hpp>

#include "engine/util/Json.h"
#include "engine/util/Log.h"

// Assigning the three pair lists replaces them whole, so pairs that ApplyData appended earlier are
// dropped here.
void BMSConfig::ToDefault() {
    nativeAd = 1;
    nativeAd_lvChance = 3;
    nativeAd_otherAd = 0;
    nativeAd_downloadChance = 0;
    nativeAd_closeBtnShowTime = 0;
    nativeAd_closeBtnMove = 0;
    nativeAd_showTime = 1.0f;
    nativeAd_main = 0;
    nativeAd_numAd = -1;
    nativeAd_dclickAd = -1;
    screenAd_intervalNum = -1;
    adCoolTime = 40;
    endSceneType = {{0, 0}};
    anyButType = {{0, 0}};
    wxWuchuGate = 1;
    banPosType = {{0, 0}};
    banPosCloseChance = 0;
    wxbannerST = 1000;
    wxButtomMT = 2500;
    wxFullST = 500;
}

void BMSConfig::CheckBMSConfit() {
    // ip itself is not reset, so it still reads 1 afterwards. A received natId, Debug and
    // Video1gateAD also survive.
    if (ip == 1) ToDefault();
}

namespace {
using nlohmann::json;

// Any whole number an int holds is the operator's to set, however large; 1e300 or 99999999999 is not.
void Int(const json& d, const char* name, int& out) {
    auto it = d.find(name);
    if (it == d.end()) return;
    if (!engine::ReadValue(*it, out))
        engine::Log::Error("BMSConfig: {} is {}, not a whole number an int holds; keeping {}", name, it->dump(), out);
}
void Float(const json& d, const char* name, float& out) {
    auto it = d.find(name);
    if (it == d.end()) return;
    if (!engine::ReadValue(*it, out))
        engine::Log::Error("BMSConfig: {} is {}, not a finite number; keeping {}", name, it->dump(), out);
}
void Text(const json& d, const char* name, std::string& out) {
    auto it = d.find(name);
    if (it == d.end()) return;
    // Nothing is converted: a number sent for a text field is logged and the old text stays.
    if (it->is_string()) out = it->get<std::string>();
    else engine::Log::Error("BMSConfig: {} is not a text", name);
}
// Received pairs follow the default pair. A pair needs a type and a weight; shorter ones are skipped.
void Pairs(const json& d, const char* name, std::vector<AdPair>& out) {
    auto it = d.find(name);
    if (it == d.end()) return;
    if (!it->is_array()) {
        engine::Log::Error("BMSConfig: {} is not a list of pairs", name);
        return;
    }
    // With the default list, a received [[2,30],[4,70]] gives {0,0}, {2,30}, {4,70}.
    for (const json& p : *it) {
        AdPair pair;
        // A weight below 0 would take weight from the other pairs.
        if (!engine::ReadValue(p, pair) || pair.size() < 2 || pair[1] < 0) {
            engine::Log::Error("BMSConfig: {} holds a pair that is not a type and a weight of 0 or more in int "
                               "range: {}",
                               name, p.dump());
            // A bad pair is left out by itself; the pairs after it are still read.
            continue;
        }
        out.push_back(std::move(pair));
    }
}
}  // namespace

bool BMSConfig::ApplyData(const json& d) {
    // This is the one case that returns false. Wrong fields inside an object are logged, and the
    // result is still true.
    if (!d.is_object()) return false;
    Int(d, "nativeAd", nativeAd);
    Int(d, "nativeAd_lvChance", nativeAd_lvChance);
    Int(d, "nativeAd_otherAd", nativeAd_otherAd);
    Int(d, "nativeAd_downloadChance", nativeAd_downloadChance);
    Float(d, "nativeAd_closeBtnShowTime", nativeAd_closeBtnShowTime);
    Int(d, "nativeAd_closeBtnMove", nativeAd_closeBtnMove);
    Float(d, "nativeAd_showTime", nativeAd_showTime);
    Int(d, "nativeAd_main", nativeAd_main);
    Int(d, "nativeAd_numAd", nativeAd_numAd);
    Int(d, "nativeAd_dclickAd", nativeAd_dclickAd);
    Int(d, "ip", ip);
    Int(d, "screenAd_intervalNum", screenAd_intervalNum);
    Text(d, "natId", natId);
    Int(d, "adCoolTime", adCoolTime);
    Pairs(d, "endSceneType", endSceneType);
    Pairs(d, "anyButType", anyButType);
    Int(d, "wxWuchuGate", wxWuchuGate);
    Pairs(d, "banPosType", banPosType);
    Int(d, "banPosCloseChance", banPosCloseChance);
    Int(d, "wxbannerST", wxbannerST);
    Int(d, "wxButtomMT", wxButtomMT);
    Int(d, "wxFullST", wxFullST);
    Int(d, "Debug", Debug);
    if (auto it = d.find("Video1gateAD"); it != d.end()) {
        // The gate reads two entries; anything else keeps the built-in gate.
        std::vector<int> gate;
        // Entries past the second are dropped: [5,3,9] is stored as {5,3}.
        // BMSCtrlFinshedIsDoubleReward reads them as first level and step.
        if (engine::ReadValue(*it, gate) && gate.size() >= 2) Video1gateAD = {gate[0], gate[1]};
        else engine::Log::Error("BMSConfig: Video1gateAD is not two whole numbers, keeping {}, {}", Video1gateAD[0], Video1gateAD[1]);
    }
    return true;
}
