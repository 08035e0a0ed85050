#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <random>

namespace engine {

// Every random draw of the program goes through one of these, so tests can script the draws.
class RandomSource {
  public:
    virtual ~RandomSource() = default;
    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    virtual int Range(int minInclusive, int maxExclusive) = 0;
    // A float between min and maxInclusive, both ends included.
    virtual float Range(float min, float maxInclusive) = 0;
    // A float in [0, 1], both ends included.
    virtual float Value() = 0;
};

// Mersenne twister with a portable mapping to ranges: the same seed gives the same draws on
// every platform and standard library.
class MersenneRandom : public RandomSource {
  public:
    MersenneRandom(); // seeded from the system
    explicit MersenneRandom(std::uint32_t seed);
    void Seed(std::uint32_t seed);

    int Range(int minInclusive, int maxExclusive) override;
    float Range(float min, float maxInclusive) override;
    float Value() override;

  private:
    std::uint32_t Below(std::uint64_t bound);
    std::mt19937 engine;
};

// Answers queued values in order, then a fixed fallback. Integer and float draws have queues of
// their own. Queued values are clamped into the range asked for, so a script cannot push code off
// the end of a table; an empty integer range answers its minimum without using the queue, as the
// real source does.
class ScriptedRandom : public RandomSource {
  public:
    ScriptedRandom() = default;
    ScriptedRandom(std::initializer_list<int> ints, std::initializer_list<float> floats = {});

    void QueueInt(int value) { ints.push_back(value); }
    void QueueFloat(float value) { floats.push_back(value); }
    void SetFallbackInt(int value) { fallbackInt = value; }
    void SetFallbackFloat(float value) { fallbackFloat = value; }
    std::size_t PendingInts() const { return ints.size(); }
    std::size_t PendingFloats() const { return floats.size(); }

    int Range(int minInclusive, int maxExclusive) override;
    float Range(float min, float maxInclusive) override;
    float Value() override;

  private:
    float NextFloat();
    std::deque<int> ints;
    std::deque<float> floats;
    int fallbackInt = 0;
    float fallbackFloat = 0.0f;
};

// The program-wide source. Use from the main thread only.
class Random {
  public:
    static RandomSource& Source();
    // Installs the source (a fresh system-seeded one for null) and hands back the previous one.
    static std::unique_ptr<RandomSource> SetSource(std::unique_ptr<RandomSource> source);

    static int Range(int minInclusive, int maxExclusive) {
        return Source().Range(minInclusive, maxExclusive);
    }
    static float Range(float min, float maxInclusive) { return Source().Range(min, maxInclusive); }
    static float Value() { return Source().Value(); }
};

// Installs a source for the lifetime of the scope and puts the previous one back afterwards.
class RandomScope {
  public:
    explicit RandomScope(std::unique_ptr<RandomSource> source);
    ~RandomScope();
    RandomScope(const RandomScope&) = delete;
    RandomScope& operator=(const RandomScope&) = delete;

  private:
    std::unique_ptr<RandomSource> previous;
};

} // namespace engine
