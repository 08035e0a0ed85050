#pragma once
// The layer of a window: which root it is placed under, and whether it is destroyed after staying
// closed for its life time.
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

enum class UIType : std::int32_t {
    MainUI = 0,   // base root, never destroyed
    BaseUI = 1,   // base root
    PopUI = 2,    // pop root
    GuideUI = 3,  // guide root
};

const char* UITypeName(UIType t);
// From a template value: the number or the name ("PopUI"); none when it is neither.
std::optional<UIType> UITypeFromJson(const nlohmann::json& j);
