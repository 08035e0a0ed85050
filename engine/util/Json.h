#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/util/Log.h"

namespace engine {

using Json = nlohmann::json;

namespace json_detail {

template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T> bool ReadIntegral(const Json& value, T& out) {
    if (value.is_number_unsigned()) {
        auto number = value.get<std::uint64_t>();
        if (!std::in_range<T>(number)) return false;
        out = static_cast<T>(number);
        return true;
    }
    if (value.is_number_integer()) {
        auto number = value.get<std::int64_t>();
        if (!std::in_range<T>(number)) return false;
        out = static_cast<T>(number);
        return true;
    }
    if (value.is_number_float()) {
        // Tables written by hand may say 10.0 for 10; 10.5 is not an integer.
        double number = value.get<double>();
        if (!std::isfinite(number) || number != std::trunc(number)) return false;
        if (number < 0) {
            if (number < -9223372036854775808.0) return false;
            auto whole = static_cast<std::int64_t>(number);
            if (!std::in_range<T>(whole)) return false;
            out = static_cast<T>(whole);
        } else {
            if (number >= 18446744073709551616.0) return false;
            auto whole = static_cast<std::uint64_t>(number);
            if (!std::in_range<T>(whole)) return false;
            out = static_cast<T>(whole);
        }
        return true;
    }
    return false;
}

} // namespace json_detail

// Reads one value into out when it has the right type; otherwise leaves out untouched and answers
// false. Numbers are strict: no text or booleans as numbers, no fractions or out-of-range values
// into integers. Vectors are read element by element under the same rules and only assigned whole.
// Other types go through their from_json conversion.
template <class T> bool ReadValue(const Json& value, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!value.is_boolean()) return false;
        out = value.get<bool>();
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        return json_detail::ReadIntegral(value, out);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!value.is_number()) return false;
        out = static_cast<T>(value.get<double>());
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!value.is_string()) return false;
        out = value.get<std::string>();
        return true;
    } else if constexpr (json_detail::IsVector<T>::value) {
        if (!value.is_array()) return false;
        T items;
        items.reserve(value.size());
        for (const Json& element : value) {
            typename T::value_type item{};
            if (!ReadValue(element, item)) return false;
            items.push_back(std::move(item));
        }
        out = std::move(items);
        return true;
    } else {
        try {
            T read = value.get<T>();
            out = std::move(read);
            return true;
        } catch (const Json::exception&) {
            return false;
        }
    }
}

// Reads the field of an object by name; a missing field, a non-object or a value of the wrong type
// leaves out untouched and answers false.
template <class T> bool ReadField(const Json& object, const char* name, T& out) {
    if (!object.is_object()) return false;
    auto it = object.find(name);
    if (it == object.end()) return false;
    return ReadValue(*it, out);
}

// Parses text without throwing; on failure logs an error naming what was read and answers none.
inline std::optional<Json> TryParseJson(std::string_view text, std::string_view what) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        Log::Error("Cannot read {}: {}", what, e.what());
        return std::nullopt;
    }
}

} // namespace engine
