/*
 * Reads a pooled object's kind and copy counts from its template fields, logging a value it cannot
 * use.
 */
#include "world/PoolObject.h"

#include <nlohmann/json.hpp>

#include "engine/util/Json.h"
#include "engine/util/Log.h"

BW_REGISTER_COMPONENT(PoolObject);

void PoolObject::Deserialize(const nlohmann::json& fields) {
    Component::Deserialize(fields);
    if (const auto* it = engine::FindField(fields, "poolType"); it) {
        // Stays empty for an unknown name or a number outside 0 to kPoolTypeCount - 1; poolType
        // then keeps the value it had, and the rejected field is logged.
        std::optional<ePoolType> kind;
        if (it->is_string()) kind = PoolTypeFromName(it->get<std::string>());
        else if (int32_t n = -1; engine::ReadValue(*it, n) && n >= 0 && n < kPoolTypeCount) kind = static_cast<ePoolType>(n);
        if (kind) poolType = *kind;
        else engine::Log::Error("PoolObject: unknown poolType {}", it->dump());
    }
    if (fields.contains("createCount") && !engine::ReadField(fields, "createCount", createCount))
        engine::Log::Error("PoolObject: createCount is not a whole number");
    if (fields.contains("maxCount") && !engine::ReadField(fields, "maxCount", maxCount))
        engine::Log::Error("PoolObject: maxCount is not a whole number");
}
