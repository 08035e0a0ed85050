/*
 * Turns a template field into a layer bit mask, trying a plain number first and then a list of
 * names.
 */
#include "world/LayerMask.h"

#include <nlohmann/json.hpp>

#include "engine/assets/ObjectTemplate.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"

void LayerMask::Read(const nlohmann::json& fields, const char* key, uint32_t& mask,
                     const std::string& owner) {
    const auto* it = engine::FindField(fields, key);
    if (!it) return;
    if (uint32_t number = 0; engine::ReadValue(*it, number)) {
        mask = number;
        return;
    }
    if (!it->is_array()) {
        engine::Log::Error("{}: {} is neither a list of layer names nor a number", owner, key);
        return;
    }
    // Collected apart from mask, so a bad name halfway changes nothing. Block (8) and TNT (16)
    // give 256 + 65536 = 65792; an empty list gives 0.
    uint32_t read = 0;
    for (const auto& name : *it) {
        int layer = name.is_string() ? engine::Layers::NameToLayer(name.get<std::string>()) : -1;
        if (layer < 0 || layer >= 32) {
            engine::Log::Error("{}: {} names an unknown layer {}", owner, key, name.dump());
            return;
        }
        read |= 1u << layer;
    }
    mask = read;
}
