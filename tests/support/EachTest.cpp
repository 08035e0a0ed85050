// Every test starts from the same process-wide state, whichever tests ran before it in the process.
// It draws from a random source seeded from its own name, so a random world, a drawn reward or a
// monster's wander comes out the same on every run, in any order and under any load; and the log
// level a test (or a quiet game it booted) set is put back afterwards.
//   BW_TEST_SEED=<number>  seeds every test with that number (to replay a failure)
//   BW_TEST_SEED=random    a fresh seed per test, printed when the test fails (to hunt for worlds
//                          or draws that break a test)
// A test that scripts or seeds its own draws installs them with engine::RandomScope as before.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "engine/util/Log.h"
#include "engine/util/Random.h"

namespace {

std::uint32_t NameSeed(const std::string& name) {
    std::uint32_t h = 2166136261u;  // FNV-1a
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

class EachTestAlike : public ::testing::EmptyTestEventListener {
  public:
    void OnTestStart(const ::testing::TestInfo& info) override {
        seed_ = NameSeed(std::string(info.test_suite_name()) + "." + info.name());
        if (const char* forced = std::getenv("BW_TEST_SEED"); forced && *forced) {
            if (std::string(forced) == "random") {
                seed_ = std::random_device{}();
            } else {
                char* end = nullptr;
                unsigned long v = std::strtoul(forced, &end, 10);
                if (end && *end == '\0') seed_ = static_cast<std::uint32_t>(v);
                else std::fprintf(stderr, "BW_TEST_SEED=%s is neither a number nor \"random\"; seeding by name\n", forced);
            }
        }
        previous_ = engine::Random::SetSource(std::make_unique<engine::MersenneRandom>(seed_));
        logLevel_ = engine::Log::GetLevel();
    }
    void OnTestEnd(const ::testing::TestInfo& info) override {
        engine::Random::SetSource(std::move(previous_));
        engine::Log::SetLevel(logLevel_);
        if (info.result() && info.result()->Failed())
            std::printf("[  SEED    ] %s.%s drew from seed %u (BW_TEST_SEED=%u replays it)\n", info.test_suite_name(),
                        info.name(), seed_, seed_);
    }

  private:
    std::uint32_t seed_ = 0;
    std::unique_ptr<engine::RandomSource> previous_;
    engine::LogLevel logLevel_ = engine::LogLevel::Info;
};

// Registered before main runs; the suite's listeners own it.
const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new EachTestAlike);
    return true;
}();

}  // namespace
