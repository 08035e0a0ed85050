#pragma once
// Optional template fields of the world's components: a field that is absent keeps its default; one
// of the wrong type logs an error naming the component and keeps it too.
#include <string>

#include "engine/util/Json.h"
#include "engine/util/Log.h"

template <class T>
void ReadTemplateField(const nlohmann::json& fields, const char* key, T& out, const std::string& owner) {
    if (!fields.is_object() || !fields.contains(key)) return;
    if (!engine::ReadField(fields, key, out))
        engine::Log::Error("{}: field {} has the wrong type: {}", owner, key, fields[key].dump());
}
