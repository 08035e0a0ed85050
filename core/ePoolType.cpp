/*
 * Answers questions about pooled kinds from two constant tables: one row per kind, and a short
 * list of items whose blocks are special. An item number leads to a kind through BlockPoolType,
 * and the kind leads to its name, template key, block class or monster flag through Row. Values
 * outside the enum get a fallback instead of an out-of-range read.
 */
#include "core/ePoolType.h"

namespace {

struct KindRow {
    ePoolType kind;
    const char* name;
    const char* blockClass;  // nullptr: not a block
    bool monster;
};

// In the order of the enum.
constexpr KindRow kKinds[kPoolTypeCount] = {
    {ePoolType::BaseBlock, "BaseBlock", "BaseBlock", false},
    {ePoolType::BaseItem, "BaseItem", nullptr, false},
    {ePoolType::Block_Random, "Block_Random", "Block_Random", false},
    {ePoolType::Block_Workbench, "Block_Workbench", "BaseBlock", false},
    {ePoolType::Block_Bed, "Block_Bed", "BaseBlock", false},
    {ePoolType::Block_TNT, "Block_TNT", "Block_TNT", false},
    {ePoolType::Block_Climb, "Block_Climb", "BaseBlock", false},
    {ePoolType::Enemey_0, "Enemey_0", nullptr, true},
    {ePoolType::Enemey_1, "Enemey_1", nullptr, true},
    {ePoolType::Enemey_2, "Enemey_2", nullptr, true},
    {ePoolType::Neutral_0, "Neutral_0", nullptr, false},
    {ePoolType::Block_Harm, "Block_Harm", "Block_Harm", false},
    {ePoolType::Block_Tips, "Block_Tips", "Block_Tips", false},
};

// Row uses the enum value as an index, so position and kind must agree. A forgotten last row would
// be zero-filled, its kind reading as 0, and the build stops.
constexpr bool InEnumOrder() {
    for (int i = 0; i < kPoolTypeCount; ++i)
        if (static_cast<int>(kKinds[i].kind) != i) return false;
    return true;
}
static_assert(InEnumOrder(), "the kind table follows the enum");

struct ItemRow {
    int32_t itemID;
    ePoolType kind;
};

// Items whose blocks are not ordinary ones.
constexpr ItemRow kBlockItems[] = {
    {5, ePoolType::Block_Random}, {8, ePoolType::Block_Harm},  {9, ePoolType::Block_Harm},
    {22, ePoolType::Block_Bed},   {23, ePoolType::Block_Climb}, {24, ePoolType::Block_Climb},
    {25, ePoolType::Block_TNT},   {201, ePoolType::Block_Workbench},
};

// Returns null for a negative value or one from 13 up; callers must test for it.
const KindRow* Row(ePoolType t) {
    auto i = static_cast<int32_t>(t);
    return i >= 0 && i < kPoolTypeCount ? &kKinds[i] : nullptr;
}

}  // namespace

const char* PoolTypeName(ePoolType t) {
    const KindRow* row = Row(t);
    return row ? row->name : "Unknown";
}

// Exact, case-sensitive match; an unknown name gives an empty optional.
std::optional<ePoolType> PoolTypeFromName(const std::string& name) {
    for (const KindRow& row : kKinds)
        if (name == row.name) return row.kind;
    return std::nullopt;
}

std::string PoolTemplateKey(ePoolType kind) { return std::string("Pool_") + PoolTypeName(kind); }

// Item 23 gives Block_Climb, whose class is BaseBlock; an unlisted item such as 7 gives BaseBlock
// directly.
ePoolType BlockPoolType(int32_t itemID) {
    for (const ItemRow& row : kBlockItems)
        if (row.itemID == itemID) return row.kind;
    return ePoolType::BaseBlock;
}

// Kinds that are not blocks, and unknown values, also give "BaseBlock", so the result is never
// null.
const char* BlockClassName(ePoolType kind) {
    const KindRow* row = Row(kind);
    return row && row->blockClass ? row->blockClass : "BaseBlock";
}

bool IsMonsterKind(ePoolType kind) {
    const KindRow* row = Row(kind);
    return row && row->monster;
}

// Meant for object names, not kind names: "Enemey_0" does not contain "Enemy".
bool IsMonsterName(std::string_view objectName) { return objectName.find("Enemy") != std::string_view::npos; }
