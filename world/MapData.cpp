/*
 * Converts a world record to JSON and back. Saving has two routes with the same result: ToJson
 * builds a tree, and ToText writes the string directly through TextWriter. FromText reads
 * leniently: it fails just for text that is not a JSON object, and otherwise repairs or drops bad
 * values and reports them through the rejected list. Creatures and blocks are held in parallel
 * lists joined by index, so reading first keeps unreadable entries in place, then cuts the lists
 * to equal length, and finally drops bad entries from the lists together.
 */
#include "world/MapData.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/util/Log.h"

namespace {

// The ordered JSON type keeps x, y, z in this order, which TextWriter::Vec repeats.
nlohmann::ordered_json VecJson(engine::Vec3 v) {
    return {{"x", v.x}, {"y", v.y}, {"z", v.z}};
}

nlohmann::ordered_json VecListJson(const std::vector<engine::Vec3>& list) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const engine::Vec3& v : list)
        out.push_back(VecJson(v));
    return out;
}

// Takes over the position as a whole: if one coordinate is missing or unreadable, out is left
// untouched.
bool ReadVec(const engine::Json& j, engine::Vec3& out) {
    engine::Vec3 v;
    if (!engine::ReadField(j, "x", v.x) || !engine::ReadField(j, "y", v.y) || !engine::ReadField(j, "z", v.z))
        return false;
    out = v;
    return true;
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// An entry that cannot be read stays in the list as NaN, so the creature or block it belongs to
// can be left out by its index without shifting the parallel lists.
bool ReadVecList(const engine::Json& j, std::vector<engine::Vec3>& out) {
    if (!j.is_array()) return false;
    // Filled apart and moved over at the end; a value that is not an array leaves the caller's
    // list as it was.
    std::vector<engine::Vec3> list;
    list.reserve(j.size());
    for (const engine::Json& e : j) {
        engine::Vec3 v;
        if (!ReadVec(e, v)) v = {kNaN, kNaN, kNaN};
        list.push_back(v);
    }
    out = std::move(list);
    return true;
}

// Numbers that cannot be read stay NaN for the same reason.
template <class T> bool ReadList(const engine::Json& j, std::vector<T>& out, T unreadable) {
    if (!j.is_array()) return false;
    std::vector<T> list;
    list.reserve(j.size());
    for (const engine::Json& e : j) {
        T v{};
        // The caller picks the marker for an unreadable entry; hit points use NaN, which FromText
        // later filters out.
        if (!engine::ReadValue(e, v)) v = unreadable;
        list.push_back(std::move(v));
    }
    out = std::move(list);
    return true;
}

// Writes the record's text straight into one string, byte for byte what dumping ToJson() gives
// (numbers in the JSON library's own shortest form, non-finite ones as null), without building
// a tree of a node per number.
class TextWriter {
  public:
    explicit TextWriter(size_t reserve) { out_.reserve(reserve); }
    std::string Take() { return std::move(out_); }
    void Raw(char c) { out_ += c; }

    // The name is written without escaping, so it must hold no quotes, backslashes or control
    // characters. The first key of an object passes true to leave out the comma.
    void Key(const char* name, bool first = false) {
        if (!first) out_ += ',';
        out_ += '"';
        out_ += name;
        out_ += "\":";
    }
    void Number(float v) {
        // The JSON library stores floating-point numbers as double, so the value is widened first
        // to get the same digits: 0.1f is written as 0.10000000149011612, not 0.1.
        double d = v;
        if (!std::isfinite(d)) {
            out_ += "null";
            return;
        }
        char buf[64];
        char* end = nlohmann::detail::to_chars(buf, buf + sizeof buf, d);
        out_.append(buf, end);
    }
    void Number(int32_t v) {
        // The longest value, -2147483648, takes 11 characters, so the conversion cannot run out of
        // room.
        char buf[16];
        out_.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
    }
    void String(const std::string& s) {
        out_ += '"';
        for (char ch : s) {
            // Where char is signed, bytes of UTF-8 text above 0x7F would be negative and pass for
            // control characters below. As unsigned they reach the last branch and are copied
            // unchanged.
            auto c = static_cast<unsigned char>(ch);
            switch (c) {
                case '"': out_ += "\\\""; break;
                case '\\': out_ += "\\\\"; break;
                case '\b': out_ += "\\b"; break;
                case '\f': out_ += "\\f"; break;
                case '\n': out_ += "\\n"; break;
                case '\r': out_ += "\\r"; break;
                case '\t': out_ += "\\t"; break;
                default:
                    if (c < 0x20) {
                        char buf[8];
                        std::snprintf(buf, sizeof buf, "\\u%04x", c);
                        out_ += buf;
                    } else {
                        out_ += ch;
                    }
            }
        }
        out_ += '"';
    }
    void Vec(engine::Vec3 v) {
        out_ += "{\"x\":";
        Number(v.x);
        out_ += ",\"y\":";
        Number(v.y);
        out_ += ",\"z\":";
        Number(v.z);
        out_ += '}';
    }
    // Commas go before entries from the second one on, so an empty list gives [] and none trails.
    template <class T, class Each> void List(const std::vector<T>& list, Each each) {
        out_ += '[';
        for (size_t i = 0; i < list.size(); ++i) {
            if (i) out_ += ',';
            each(list[i]);
        }
        out_ += ']';
    }

  private:
    std::string out_;
};

} // namespace

// Key order is part of the format here: a field added or moved must change in ToText too, and
// FromText must read it.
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
    // About 40 bytes per block position and id.
    TextWriter w(256 + 48 * blockPositions.size() + 64 * monsterPositions.size());
    // The element type selects the Number overload, so one lambda serves both hit points and block
    // ids.
    auto number = [&w](auto v) { w.Number(v); };
    auto vec = [&w](engine::Vec3 v) { w.Vec(v); };
    w.Raw('{');
    w.Key("sandBoxTime", true);
    w.Number(sandBoxTime);
    w.Key("sandBoxDay");
    w.Number(sandBoxDay);
    w.Key("playerPosition");
    w.Vec(playerPosition);
    w.Key("playerRebirthPoint");
    w.Vec(playerRebirthPoint);
    w.Key("monsterPositions");
    w.List(monsterPositions, vec);
    w.Key("monsterTypes");
    w.List(monsterTypes, [&w](const std::string& s) { w.String(s); });
    w.Key("monsterHP");
    w.List(monsterHP, number);
    w.Key("blockPositions");
    w.List(blockPositions, vec);
    w.Key("blockIDs");
    w.List(blockIDs, number);
    w.Raw('}');
    return w.Take();
}

// Steps depend on their order: read the fields, check the player's positions, level the list
// lengths, then filter entries. Both rejected and error may be null.
std::optional<MapData> MapData::FromText(std::string_view text, std::vector<std::string>* rejected,
                                         std::string* error) {
    auto parsed = engine::ParseJson(text, "the saved world");
    if (!parsed) {
        if (error) *error = "not valid JSON";
        return std::nullopt;
    }
    const engine::Json& j = *parsed;
    if (!j.is_object()) {
        if (error) *error = "not a JSON object";
        return std::nullopt;
    }
    MapData d;
    // A name may be added several times, for instance once per dropped block.
    auto note = [&](const char* name) {
        if (rejected) rejected->push_back(name);
    };
    auto field = [&](const char* name, auto& out) {
        if (!engine::ReadField(j, name, out)) note(name);
    };
    // The clock's upper end is the day length, which the sky knows and applies.
    if (!engine::ReadField(j, "sandBoxTime", d.sandBoxTime)) {
        note("sandBoxTime");
    } else if (d.sandBoxTime < 0) {
        engine::Log::Error("MapData: sandBoxTime {} is below 0; the day starts at 0", d.sandBoxTime);
        d.sandBoxTime = 0;
        note("sandBoxTime");
    }
    if (engine::ReadField(j, "sandBoxDay", d.sandBoxDay)) {
        if (d.sandBoxDay < 1) {
            engine::Log::Error("MapData: sandBoxDay {} is not a day number; day 1 is used", d.sandBoxDay);
            d.sandBoxDay = 1;
            note("sandBoxDay");
        }
    } else {
        // No day number: the first day, as for one below 1 (a saved 0 would be rejected next time).
        d.sandBoxDay = 1;
        note("sandBoxDay");
    }
    auto vec = [&](const char* name, engine::Vec3& out) {
        // The contains test must come first, because indexing a const JSON object with a missing
        // key is undefined in this library. A missing position is noted without an error in the
        // log; an unreadable one gets both.
        if (j.contains(name) && ReadVec(j[name], out)) return;
        if (j.contains(name)) engine::Log::Error("MapData: {} is not a position: {}", name, j[name].dump());
        note(name);
    };
    vec("playerPosition", d.playerPosition);
    vec("playerRebirthPoint", d.playerRebirthPoint);
    if (!j.contains("monsterPositions") || !ReadVecList(j["monsterPositions"], d.monsterPositions))
        note("monsterPositions");
    field("monsterTypes", d.monsterTypes);
    if (!j.contains("monsterHP") || !ReadList(j["monsterHP"], d.monsterHP, kNaN)) note("monsterHP");
    if (!j.contains("blockPositions") || !ReadVecList(j["blockPositions"], d.blockPositions))
        note("blockPositions");
    field("blockIDs", d.blockIDs);
    // The limit itself still counts as inside. The NaN positions left by ReadVecList fail here,
    // which is how unreadable entries get dropped.
    auto inWorld = [](engine::Vec3 p) {
        return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) && std::fabs(p.x) <= kWorldLimit &&
               std::fabs(p.y) <= kWorldLimit && std::fabs(p.z) <= kWorldLimit;
    };
    auto placeInWorld = [&](const char* name, engine::Vec3& p) {
        if (inWorld(p)) return;
        engine::Log::Error("MapData: {} lies outside the world; the new-world value is used", name);
        p = {};
        note(name);
    };
    placeInWorld("playerPosition", d.playerPosition);
    placeInWorld("playerRebirthPoint", d.playerRebirthPoint);

    // The shortest list decides: 5 positions, 4 types and 5 hit points leave 4 creatures. The
    // filter loops below index the lists together and rely on equal lengths.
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
    // A creature or block that carries an unreadable or out-of-world number is left out alone.
    size_t kept = 0;
    for (size_t i = 0; i < d.monsterPositions.size(); ++i) {
        // Hit points are tested just for being finite; zero or negative values pass.
        if (!inWorld(d.monsterPositions[i]) || !std::isfinite(d.monsterHP[i])) {
            engine::Log::Error("MapData: creature {} ({}) lies outside the world or has no hit points; left out", i,
                               d.monsterTypes[i]);
            note("monsterPositions");
            continue;
        }
        // Kept entries slide down over dropped ones: if creature 1 of 0, 1, 2 is bad, creature 2
        // moves to slot 1 and the lists shrink to 2. The test avoids moving a type string onto
        // itself, which could lose its text.
        if (kept != i) {
            d.monsterPositions[kept] = d.monsterPositions[i];
            d.monsterTypes[kept] = std::move(d.monsterTypes[i]);
            d.monsterHP[kept] = d.monsterHP[i];
        }
        ++kept;
    }
    d.monsterPositions.resize(kept);
    d.monsterTypes.resize(kept);
    d.monsterHP.resize(kept);
    kept = 0;
    for (size_t i = 0; i < d.blockPositions.size(); ++i) {
        if (!inWorld(d.blockPositions[i])) {
            engine::Log::Error("MapData: block {} (item {}) lies outside the world; left out", i, d.blockIDs[i]);
            note("blockPositions");
            continue;
        }
        // No such test is needed here, since copying a position or id onto itself changes nothing.
        d.blockPositions[kept] = d.blockPositions[i];
        d.blockIDs[kept] = d.blockIDs[i];
        ++kept;
    }
    d.blockPositions.resize(kept);
    d.blockIDs.resize(kept);
    return d;
}
