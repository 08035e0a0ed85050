#pragma once
#include <string>

// Gives a service or manager class its registry name (its plain class name).
#define BW_CLASS_NAME(Name)                                        \
    static constexpr const char* kClassName = #Name;               \
    std::string ClassName() const override { return kClassName; }
