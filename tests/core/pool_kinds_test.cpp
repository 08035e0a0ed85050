// The table of pooled kinds: names round-trip, each block kind names its block class, monsters by
// kind and by name.
#include <gtest/gtest.h>

#include "core/ePoolType.h"

TEST(PoolKinds, NamesRoundTripAndEveryKindHasItsTemplate) {
    // The kinds must be numbered from 0 without gaps for this loop to reach them. A kind added
    // before the count is then covered without touching the test.
    for (int i = 0; i < kPoolTypeCount; ++i) {
        auto kind = static_cast<ePoolType>(i);
        // This also catches two kinds sharing one name, since a name can lead back to only one of
        // them.
        EXPECT_EQ(PoolTypeFromName(PoolTypeName(kind)), kind);
        EXPECT_EQ(PoolTemplateKey(kind), std::string("Pool_") + PoolTypeName(kind));
    }
    EXPECT_EQ(PoolTypeFromName("Enemy_0"), std::nullopt) << "the stored names keep their spelling";
    // The count is the first value past the last kind, so it stands for any number that names no
    // kind.
    EXPECT_STREQ(PoolTypeName(static_cast<ePoolType>(kPoolTypeCount)), "Unknown");
}

TEST(PoolKinds, BlockClassesAndMonsters) {
    // Kinds without a class of their own, such as the bed and the workbench, answer the plain
    // block class.
    const std::pair<ePoolType, const char*> classes[] = {
        {ePoolType::BaseBlock, "BaseBlock"},       {ePoolType::Block_Random, "Block_Random"},
        {ePoolType::Block_Harm, "Block_Harm"},     {ePoolType::Block_TNT, "Block_TNT"},
        {ePoolType::Block_Tips, "Block_Tips"},     {ePoolType::Block_Bed, "BaseBlock"},
        {ePoolType::Block_Climb, "BaseBlock"},     {ePoolType::Block_Workbench, "BaseBlock"}};
    for (auto [kind, name] : classes) EXPECT_STREQ(BlockClassName(kind), name) << PoolTypeName(kind);

    for (int i = 0; i < kPoolTypeCount; ++i) {
        auto kind = static_cast<ePoolType>(i);
        bool monster = kind == ePoolType::Enemey_0 || kind == ePoolType::Enemey_1 || kind == ePoolType::Enemey_2;
        EXPECT_EQ(IsMonsterKind(kind), monster) << PoolTypeName(kind);
    }
    // Names are judged apart from kinds: they use the spelling Enemy, the kinds Enemey, and text
    // after the number does not matter.
    EXPECT_TRUE(IsMonsterName("Enemy_Burst"));
    EXPECT_TRUE(IsMonsterName("Enemy_0Copy"));
    EXPECT_FALSE(IsMonsterName("Enemey_0")) << "a parked pool copy is known by its kind, not its name";
    EXPECT_FALSE(IsMonsterName("Neutral_0"));
}
