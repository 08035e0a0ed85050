#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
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
        // Infinity, NaN and values the type cannot hold (1e300 into a float) are not numbers here.
        if (!value.is_number()) return false;
        double number = value.get<double>();
        if (!std::isfinite(number) || std::fabs(number) > static_cast<double>(std::numeric_limits<T>::max()))
            return false;
        out = static_cast<T>(number);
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

// Notes which fields of one object are looked up while it is alive: a template's component reading
// its fields, so the template can name a field that no component knows (a misspelt field would
// otherwise leave its default in force without a word). Every lookup through FindField and the
// readers below is noted; audits nest.
class FieldAudit {
public:
    explicit FieldAudit(const Json& object);
    ~FieldAudit();
    FieldAudit(const FieldAudit&) = delete;
    FieldAudit& operator=(const FieldAudit&) = delete;

    static void Note(const Json& object, std::string_view name);
    // The object's keys that were never looked up, in the object's order.
    std::vector<std::string> Unread() const;

private:
    const Json* object_;
    FieldAudit* outer_;
    std::vector<std::string> read_;
};

// The field of an object by name, or none (also for a non-object). The lookup is noted.
const Json* FindField(const Json& object, std::string_view name);

// Reads the field of an object by name; a missing field, a non-object or a value of the wrong type
// leaves out untouched and answers false.
template <class T> bool ReadField(const Json& object, const char* name, T& out) {
    const Json* it = FindField(object, name);
    return it && ReadValue(*it, out);
}

// Reads a number field that must lie within [min, max]. A missing field answers false quietly; a
// value of the wrong type or out of range logs an error naming the source and the field, keeps out
// and answers false.
template <class T>
bool ReadFieldInRange(const Json& object, const char* name, T& out, T min, T max, std::string_view source) {
    static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
    const Json* it = FindField(object, name);
    if (!it) return false;
    T read{};
    if (!ReadValue(*it, read) || read < min || read > max) {
        Log::Error("{}: field {} is {}, not a number from {} to {}; keeping {}", source, name, it->dump(), min,
                   max, out);
        return false;
    }
    out = read;
    return true;
}

// The one reader for JSON from outside the program (the store, tables, templates, layouts, settings,
// the remote answer). Never throws; text that is not JSON logs an error naming the source and answers
// none. A number too large for a double (1e999) is not a reason to lose the whole text: it is logged
// and read as null, so the field that carries it falls back to its default like any other bad value.
std::optional<Json> ParseJson(std::string_view text, std::string_view source);

// Kept for callers that say "try": the same as ParseJson.
inline std::optional<Json> TryParseJson(std::string_view text, std::string_view what) { return ParseJson(text, what); }

} // namespace engine
