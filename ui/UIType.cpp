/*
 * Converts window layers to their names and back from template values. Reading names compares
 * against UITypeName, so both directions share one table.
 */
#include "ui/UIType.h"

#include <nlohmann/json.hpp>

const char* UITypeName(UIType t) {
    switch (t) {
        case UIType::MainUI: return "MainUI";
        case UIType::BaseUI: return "BaseUI";
        case UIType::PopUI: return "PopUI";
        case UIType::GuideUI: return "GuideUI";
    }
    return "BaseUI";
}

std::optional<UIType> UITypeFromJson(const nlohmann::json& j) {
    if (j.is_number_integer()) {
        int v = j.get<int>();
        // Checked before the cast; this bound and the loop's below must grow with the enum.
        if (v >= 0 && v <= 3) return static_cast<UIType>(v);
        return std::nullopt;
    }
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        for (int v = 0; v <= 3; ++v)
            if (s == UITypeName(static_cast<UIType>(v))) return static_cast<UIType>(v);
    }
    return std::nullopt;
}
