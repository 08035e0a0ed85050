#pragma once
// The pooled kinds of world objects, and the one table that says what each kind is: its name (stored
// in saved worlds and used as the pool's template key), the block class that carries a block kind's
// behaviour, whether a creature kind is a monster, and which items become which block kind.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class ePoolType : int32_t {
    BaseBlock = 0,
    BaseItem = 1,
    Block_Random = 2,
    Block_Workbench = 3,
    Block_Bed = 4,
    Block_TNT = 5,
    Block_Climb = 6,
    Enemey_0 = 7,
    Enemey_1 = 8,
    Enemey_2 = 9,
    Neutral_0 = 10,
    Block_Harm = 11,
    Block_Tips = 12,
};
constexpr int kPoolTypeCount = 13;

const char* PoolTypeName(ePoolType t);
std::optional<ePoolType> PoolTypeFromName(const std::string& name);

// The template a pool copies its objects from: "Pool_" + the kind's name.
std::string PoolTemplateKey(ePoolType kind);

// The pool kind a placed or laid-out block of this item comes from; ordinary blocks are BaseBlock.
ePoolType BlockPoolType(int32_t itemID);

// The block component class of a block kind, the one a layout's block fields are written to
// (BaseBlock for kinds whose behaviour lives in their template alone).
const char* BlockClassName(ePoolType kind);

// Monsters are the three monster kinds; in the scene they are recognised by name: a monster's object
// carries "Enemy" in its name.
bool IsMonsterKind(ePoolType kind);
bool IsMonsterName(std::string_view objectName);
