#pragma once
// Whole-text number parsing for command lines and scripts: "12" reads, "12x" and "" do not.
#include <cmath>
#include <string>

namespace engine {

inline bool ParseInt(const std::string& s, int& out) {
    try {
        size_t used = 0;
        int v = std::stoi(s, &used);
        if (used != s.size()) return false;
        out = v;
        return true;
    } catch (...) {
        return false;
    }
}

// Finite numbers only: "nan" and "inf" are words here, not positions or times.
inline bool ParseFloat(const std::string& s, float& out) {
    try {
        size_t used = 0;
        float v = std::stof(s, &used);
        if (used != s.size() || !std::isfinite(v)) return false;
        out = v;
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace engine
