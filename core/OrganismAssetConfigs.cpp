/*
 * Builds the spawn settings by laying JSON over the struct's defaults. FromJson starts from a
 * default object and passes each field to a reader for whole numbers or for lists of kinds. A
 * reader writes its target only when it finds something usable, so a partial object still gives a
 * complete configuration.
 */
#include "core/OrganismAssetConfigs.h"

#include <nlohmann/json.hpp>

#include "engine/util/Log.h"

namespace {
void ReadInt(const nlohmann::json& j, const char* name, int32_t& out) {
    // An absent key returns without a log line; a value of the wrong type, such as 3.5 or "3", is
    // logged.
    auto it = j.find(name);
    if (it == j.end()) return;
    if (it->is_number_integer()) out = it->get<int32_t>();
    else engine::Log::Error("OrganismAssetConfigs: {} is not a whole number", name);
}
void ReadKinds(const nlohmann::json& j, const char* name, std::vector<ePoolType>& out) {
    auto it = j.find(name);
    if (it == j.end()) return;
    if (!it->is_array()) {
        engine::Log::Error("OrganismAssetConfigs: {} is not a list", name);
        return;
    }
    std::vector<ePoolType> kinds;
    for (auto& v : *it) {
        std::optional<ePoolType> t;
        // An entry may be a kind's name or its enum number: "Enemey_1" and 8 give the same kind.
        // Unknown entries are logged and skipped, and the rest of the list still counts.
        if (v.is_string()) t = PoolTypeFromName(v.get<std::string>());
        else if (v.is_number_integer() && v.get<int>() >= 0 && v.get<int>() < kPoolTypeCount)
            t = static_cast<ePoolType>(v.get<int>());
        if (t) kinds.push_back(*t);
        else engine::Log::Error("OrganismAssetConfigs: unknown kind {} in {}", v.dump(), name);
    }
    // The list read replaces the default instead of extending it. An empty list, or one with no
    // known kind, leaves the default in place.
    if (!kinds.empty()) out = std::move(kinds);
}
}  // namespace

OrganismAssetConfigs OrganismAssetConfigs::FromJson(const nlohmann::json& j) {
    OrganismAssetConfigs c;
    if (!j.is_object()) {
        engine::Log::Error("OrganismAssetConfigs: not a JSON object, using defaults");
        return c;
    }
    ReadInt(j, "monsterCycle", c.monsterCycle);
    ReadKinds(j, "monsters", c.monsters);
    ReadInt(j, "startCreateMonsterCount", c.startCreateMonsterCount);
    ReadInt(j, "cycleCreateMonsterCount", c.cycleCreateMonsterCount);
    ReadInt(j, "maxMonsterCount", c.maxMonsterCount);
    ReadInt(j, "neutralOrganismCycle", c.neutralOrganismCycle);
    ReadKinds(j, "neutralOrganisms", c.neutralOrganisms);
    ReadInt(j, "startCreateNeutralOrganismCount", c.startCreateNeutralOrganismCount);
    // The key must be spelled exactly like this to be found.
    ReadInt(j, "cycleCreateNeutralOrganismrCount", c.cycleCreateNeutralOrganismrCount);
    ReadInt(j, "maxNeutralOrganismCount", c.maxNeutralOrganismCount);
    return c;
}
