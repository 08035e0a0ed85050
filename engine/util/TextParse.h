#pragma once
// Whole-text number parsing for command lines and scripts: "12" reads, "12x" and "" do not.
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

inline bool ParseFloat(const std::string& s, float& out) {
    try {
        size_t used = 0;
        float v = std::stof(s, &used);
        if (used != s.size()) return false;
        out = v;
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace engine
