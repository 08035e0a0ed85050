/*
 * Turns raw generator output or scripted values into ranged draws behind one replaceable global
 * source. MersenneRandom builds its ranges and floats on Below, while ScriptedRandom pops queued
 * values and clamps them. RandomScope swaps a source in and later restores the one it displaced,
 * so nested scopes must end in reverse order.
 */
#include "engine/util/Random.h"

#include <algorithm>

namespace engine {

namespace {

// 2^24 steps: every value is an exact float, and both 0 and 1 can come out.
constexpr std::uint32_t ValueSteps = 1u << 24;

std::unique_ptr<RandomSource>& Global() {
    static std::unique_ptr<RandomSource> source = std::make_unique<MersenneRandom>();
    return source;
}

} // namespace

MersenneRandom::MersenneRandom() : engine(std::random_device{}()) {}

MersenneRandom::MersenneRandom(std::uint32_t seed) : engine(seed) {}

void MersenneRandom::Seed(std::uint32_t seed) {
    engine.seed(seed);
}

// Uniform in [0, bound) by rejection; std distributions differ between standard libraries.
std::uint32_t MersenneRandom::Below(std::uint64_t bound) {
    constexpr std::uint64_t span = std::uint64_t(1) << 32;
    // The largest multiple of bound within 2^32, so each remainder is equally likely. For bound 6
    // it is 4294967292, and the top four values are drawn again. Bound must not be 0.
    const std::uint64_t limit = span - span % bound;
    std::uint64_t draw;
    do {
        draw = engine();
    } while (draw >= limit);
    return static_cast<std::uint32_t>(draw % bound);
}

int MersenneRandom::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened to 64 bits because the span of two ints can exceed the int range.
    const std::uint64_t width =
        static_cast<std::uint64_t>(std::int64_t(maxExclusive) - std::int64_t(minInclusive));
    return static_cast<int>(std::int64_t(minInclusive) + std::int64_t(Below(width)));
}

float MersenneRandom::Range(float min, float maxInclusive) {
    float t = Value();
    // Returns the maximum itself at 1, since the rounded sum could miss it.
    return t >= 1.0f ? maxInclusive : min + (maxInclusive - min) * t;
}

float MersenneRandom::Value() {
    return static_cast<float>(Below(std::uint64_t(ValueSteps) + 1)) / static_cast<float>(ValueSteps);
}

ScriptedRandom::ScriptedRandom(std::initializer_list<int> intValues, std::initializer_list<float> floatValues)
    : ints(intValues), floats(floatValues) {}

int ScriptedRandom::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    int value = fallbackInt;
    if (!ints.empty()) {
        value = ints.front();
        ints.pop_front();
    }
    // A queued 9 for Range(0, 5) gives 4; the fallback is clamped too.
    return std::clamp(value, minInclusive, maxExclusive - 1);
}

float ScriptedRandom::NextFloat() {
    if (floats.empty()) return fallbackFloat;
    float value = floats.front();
    floats.pop_front();
    return value;
}

float ScriptedRandom::Range(float min, float maxInclusive) {
    float value = NextFloat();
    // std::clamp needs its bounds in order, so reversed arguments are sorted first.
    return std::clamp(value, std::min(min, maxInclusive), std::max(min, maxInclusive));
}

float ScriptedRandom::Value() {
    return std::clamp(NextFloat(), 0.0f, 1.0f);
}

RandomSource& Random::Source() {
    return *Global();
}

std::unique_ptr<RandomSource> Random::SetSource(std::unique_ptr<RandomSource> source) {
    if (!source) source = std::make_unique<MersenneRandom>();
    std::swap(source, Global());
    return source;
}

RandomScope::RandomScope(std::unique_ptr<RandomSource> source)
    : previous(Random::SetSource(std::move(source))) {}

RandomScope::~RandomScope() {
    // The returned source is discarded, which destroys the one this scope installed.
    Random::SetSource(std::move(previous));
}

} // namespace engine
