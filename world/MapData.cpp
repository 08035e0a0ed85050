#include "world/MapData.h"

#include <algorithm>

namespace {

nlohmann::ordered_json VecJson(engine::Vec3 v) {
    return {{"x", v.x}, {"y", v.y}, {"z", v.z}};
}

nlohmann::ordered_json VecListJson(const std::vector<engine::Vec3>& list) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const engine::Vec3& v : list)
        out.push_back(VecJson(v));
    return out;
}

bool ReadVec(const engine::Json& j, engine::Vec3& out) {
    engine::Vec3 v;
    if (!engine::ReadField(j, "x", v.x) || !engine::ReadField(j, "y", v.y) || !engine::ReadField(j, "z", v.z))
        return false;
    out = v;
    return true;
}

bool ReadVecList(const engine::Json& j, std::vector<engine::Vec3>& out) {
    if (!j.is_array()) return false;
    std::vector<engine::Vec3> list;
    list.reserve(j.size());
    for (const engine::Json& e : j) {
        engine::Vec3 v;
        if (!ReadVec(e, v)) return false;
        list.push_back(v);
    }
    out = std::move(list);
    return true;
}

} // namespace

nlohmann::ordered_json MapData::ToJson() const {
    nlohmann::ordered_json j;
    j["sandBoxTime"] = sandBoxTime;
    j["sandBoxDay"] = sandBoxDay;
    j["playerPosition"] = VecJson(playerPosition);
    j["playerRebirthPoint"] = VecJson(playerRebirthPoint);
    j["monsterPositions"] = VecListJson(monsterPositions);
    j["monsterTypes"] = monsterTypes;
    j["monsterHP"] = monsterHP;
    j["blockPositions"] = VecListJson(blockPositions);
    j["blockIDs"] = blockIDs;
    return j;
}

std::string MapData::ToText() const {
    return ToJson().dump();
}

std::optional<MapData> MapData::FromText(std::string_view text, std::vector<std::string>* rejected,
                                         std::string* error) {
    engine::Json j = engine::Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) {
        if (error) *error = "not valid JSON";
        return std::nullopt;
    }
    if (!j.is_object()) {
        if (error) *error = "not a JSON object";
        return std::nullopt;
    }
    MapData d;
    auto note = [&](const char* name) {
        if (rejected) rejected->push_back(name);
    };
    auto field = [&](const char* name, auto& out) {
        if (!engine::ReadField(j, name, out)) note(name);
    };
    field("sandBoxTime", d.sandBoxTime);
    field("sandBoxDay", d.sandBoxDay);
    auto vec = [&](const char* name, engine::Vec3& out) {
        if (!j.contains(name) || !ReadVec(j[name], out)) note(name);
    };
    vec("playerPosition", d.playerPosition);
    vec("playerRebirthPoint", d.playerRebirthPoint);
    if (!j.contains("monsterPositions") || !ReadVecList(j["monsterPositions"], d.monsterPositions))
        note("monsterPositions");
    field("monsterTypes", d.monsterTypes);
    field("monsterHP", d.monsterHP);
    if (!j.contains("blockPositions") || !ReadVecList(j["blockPositions"], d.blockPositions))
        note("blockPositions");
    field("blockIDs", d.blockIDs);

    size_t creatures = std::min({d.monsterPositions.size(), d.monsterTypes.size(), d.monsterHP.size()});
    if (creatures != d.monsterPositions.size() || creatures != d.monsterTypes.size() ||
        creatures != d.monsterHP.size()) {
        note("creature lists of different lengths");
        d.monsterPositions.resize(creatures);
        d.monsterTypes.resize(creatures);
        d.monsterHP.resize(creatures);
    }
    size_t blocks = std::min(d.blockPositions.size(), d.blockIDs.size());
    if (blocks != d.blockPositions.size() || blocks != d.blockIDs.size()) {
        note("block lists of different lengths");
        d.blockPositions.resize(blocks);
        d.blockIDs.resize(blocks);
    }
    return d;
}
