/*
 * Checks seeded draws from MersenneRandom, queued answers from ScriptedRandom, and the global
 * Random front that forwards to whichever source is installed. RandomScope swaps that source for
 * its lifetime and puts the previous one back, so scopes must end in reverse order.
 */
#include "engine/util/Random.h"

#include <climits>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace {

using engine::MersenneRandom;
using engine::Random;
using engine::RandomScope;
using engine::ScriptedRandom;

struct IntRangeCase {
    int min;
    int max;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// IntRangeCase.
void PrintTo(const IntRangeCase& c, std::ostream* os) {
    *os << "[" << c.min << ", " << c.max << ")";
}

class IntRangeTest : public ::testing::TestWithParam<IntRangeCase> {};

TEST_P(IntRangeTest, DrawsStayInsideAndSmallRangesAreCovered) {
    const auto [min, max] = GetParam();
    MersenneRandom random(7);
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) {
        int value = random.Range(min, max);
        // An empty or reversed range answers min: {5, 3} gives 5.
        if (max <= min) {
            ASSERT_EQ(value, min);
        } else {
            ASSERT_GE(value, min);
            ASSERT_LT(value, max);
        }
        seen.insert(value);
    }
    // Widened before subtracting, because INT_MAX - INT_MIN overflows an int.
    long long width = static_cast<long long>(max) - min;
    if (width > 0 && width <= 10) {
        EXPECT_EQ(static_cast<long long>(seen.size()), width);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, IntRangeTest,
                         ::testing::Values(IntRangeCase{0, 1}, IntRangeCase{0, 3}, IntRangeCase{-5, 5},
                                           IntRangeCase{5, 5}, IntRangeCase{5, 3},
                                           IntRangeCase{INT_MIN, INT_MAX},
                                           IntRangeCase{INT_MAX - 2, INT_MAX}));

TEST(MersenneRandomTest, FloatDrawsStayInsideEitherWayRound) {
    MersenneRandom random(11);
    for (int i = 0; i < 5000; ++i) {
        float v = random.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        float up = random.Range(2.0f, 3.0f);
        ASSERT_GE(up, 2.0f);
        ASSERT_LE(up, 3.0f);
        float down = random.Range(3.0f, -1.0f);
        ASSERT_GE(down, -1.0f);
        ASSERT_LE(down, 3.0f);
    }
    EXPECT_EQ(random.Range(4.5f, 4.5f), 4.5f);
}

TEST(MersenneRandomTest, SameSeedSameDrawsOnEveryPlatform) {
    MersenneRandom a(42);
    MersenneRandom b(1);
    // b starts from another seed, so equal draws show that Seed replaces the whole state.
    b.Seed(42);
    std::vector<int> drawsA, drawsB;
    for (int i = 0; i < 8; ++i) {
        drawsA.push_back(a.Range(0, 100));
        drawsB.push_back(b.Range(0, 100));
    }
    EXPECT_EQ(drawsA, drawsB);
    // Pinned: a change here changes every seeded world.
    EXPECT_EQ(drawsA, (std::vector<int>{42, 67, 76, 14, 26, 35, 20, 24}));
}

TEST(ScriptedRandomTest, AnswersQueuedValuesClampedThenTheFallback) {
    ScriptedRandom random({2, 9, -4}, {0.25f, 7.0f});
    EXPECT_EQ(random.Range(0, 5), 2);
    // The 9 stays queued here and is clamped to 4 by the next draw.
    EXPECT_EQ(random.Range(3, 3), 3) << "an empty range draws nothing";
    EXPECT_EQ(random.Range(0, 5), 4) << "clamped to the last value of the range";
    EXPECT_EQ(random.Range(0, 5), 0);
    EXPECT_EQ(random.PendingInts(), 0u);
    random.SetFallbackInt(3);
    EXPECT_EQ(random.Range(0, 10), 3);
    // The fallback is clamped too: 3 rises to 5.
    EXPECT_EQ(random.Range(5, 10), 5);

    EXPECT_EQ(random.Value(), 0.25f);
    // A queued float is the answer itself, clamped to the bounds, not a fraction between them: 7
    // becomes 2. Likewise 0.5 in the reversed range 1 to -1 below stays 0.5, where interpolation
    // would give 0.
    EXPECT_EQ(random.Range(0.0f, 2.0f), 2.0f);
    EXPECT_EQ(random.Value(), 0.0f);
    random.SetFallbackFloat(1.0f);
    EXPECT_EQ(random.Value(), 1.0f);
    random.QueueFloat(0.5f);
    EXPECT_EQ(random.Range(1.0f, -1.0f), 0.5f);
}

TEST(RandomTest, ScopesInstallSourcesAndRestoreThePreviousOnes) {
    engine::RandomSource* original = &Random::Source();
    {
        RandomScope outer(std::make_unique<ScriptedRandom>(std::initializer_list<int>{1, 1, 1}));
        EXPECT_EQ(Random::Range(0, 10), 1);
        {
            auto scripted = std::make_unique<ScriptedRandom>();
            scripted->QueueInt(7);
            scripted->QueueFloat(0.75f);
            // Ownership moves into the scope, so the values must be queued beforehand.
            RandomScope inner(std::move(scripted));
            EXPECT_EQ(Random::Range(0, 10), 7);
            EXPECT_EQ(Random::Value(), 0.75f);
        }
        EXPECT_EQ(Random::Range(0, 10), 1);
        // Three ones were queued and two drawn, one on each side of the inner scope. The reference
        // cast throws if the outer source was not restored.
        EXPECT_EQ(dynamic_cast<ScriptedRandom&>(Random::Source()).PendingInts(), 1u);
    }
    EXPECT_EQ(&Random::Source(), original);
    // SetSource hands back the old source; holding it keeps the original alive until it is
    // reinstalled. Passing null still leaves a usable source in place.
    auto previous = Random::SetSource(nullptr);
    EXPECT_NE(&Random::Source(), nullptr);
    Random::SetSource(std::move(previous));
    EXPECT_EQ(&Random::Source(), original);
}

} // namespace
