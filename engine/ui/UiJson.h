#pragma once
// Readers for the field shapes interface templates use. A missing or mistyped field leaves the
// target as it was.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/util/Json.h"

namespace engine::uijson {

inline bool Vec2Field(const nlohmann::json& j, const char* name, Vec2& out) {
    const auto* it = FindField(j, name);
    if (!it) return false;
    if (it->is_number()) {  // one number for both
        out = {it->get<float>(), it->get<float>()};
        return true;
    }
    if (!it->is_array() || it->size() < 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) return false;
    out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    return true;
}

// Colours as [r, g, b] or [r, g, b, a] with components 0..1, or "#rrggbb" / "#rrggbbaa".
inline bool ColorField(const nlohmann::json& j, const char* name, Color& out) {
    const auto* it = FindField(j, name);
    if (!it) return false;
    if (it->is_string()) {
        std::string s = it->get<std::string>();
        if (s.size() != 7 && s.size() != 9) return false;
        if (s[0] != '#') return false;
        auto hex = [&](size_t i) -> int {
            try {
                return std::stoi(s.substr(i, 2), nullptr, 16);
            } catch (...) {
                return -1;
            }
        };
        int r = hex(1), g = hex(3), b = hex(5), a = s.size() == 9 ? hex(7) : 255;
        if (r < 0 || g < 0 || b < 0 || a < 0) return false;
        out = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
        return true;
    }
    if (!it->is_array() || it->size() < 3) return false;
    for (auto& v : *it)
        if (!v.is_number()) return false;
    out = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(),
           it->size() > 3 ? (*it)[3].get<float>() : 1.0f};
    return true;
}

template <class T>
bool Field(const nlohmann::json& j, const char* name, T& out) {
    return ReadField(j, name, out);
}

}  // namespace engine::uijson
