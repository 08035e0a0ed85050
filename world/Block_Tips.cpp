/*
 * Adds a language key and a text to a plain block, both read from the template.
 */
#include "world/Block_Tips.h"

#include <nlohmann/json.hpp>

#include "world/TemplateField.h"

BW_REGISTER_COMPONENT(Block_Tips);

void Block_Tips::Deserialize(const nlohmann::json& fields) {
    BaseBlock::Deserialize(fields);
    ReadTemplateField(fields, "languageKey", languageKey, TypeName());
    ReadTemplateField(fields, "content", content, TypeName());
}

void Block_Tips::Init(const ItemConfig& config) {
    BaseBlock::Init(config);
}

void Block_Tips::BlockOnUpdate(const ItemConfig& config) {
    BaseBlock::BlockOnUpdate(config);
}

// The text is emptied before the base class runs, so whatever that calls already finds the sign
// blank.
bool Block_Tips::BlockOnDestroy(bool dropItem) {
    content.clear();
    return BaseBlock::BlockOnDestroy(dropItem);
}

void Block_Tips::SetContent(const std::string& value) {
    content = value;
}
