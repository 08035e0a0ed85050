#pragma once
// Layer masks of template fields: a list of layer names (["Block", "TNT"]) or a plain number.
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace LayerMask {
// Reads fields[key] into mask when present; an unknown name or a bad value logs an error naming
// `owner` and leaves the mask as it was.
void Read(const nlohmann::json& fields, const char* key, uint32_t& mask, const std::string& owner);
inline bool Contains(uint32_t mask, int layer) {
    return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0;
}
} // namespace LayerMask
