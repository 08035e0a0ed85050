// The error-level progress lines are told apart from real errors, and the playthrough check fails
// on a real one.
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include "core/ProgressLog.h"
#include "engine/util/Log.h"
#include "support/ErrorLogCheck.h"

TEST(ProgressLog, OnlyTheListedProgressLinesPassAsNotErrors) {
    struct Case {
        const char* line;
        bool progress;
    };
    // The false rows mark the edges of the rule. A fixed line must match in full, so a trailing
    // space makes it an error. A line with a variable end needs its exact opening, including the
    // space after the bracket, and at least one character after it.
    const Case cases[] = {
        {"所有服务/管理器的异步加载完成", true},
        {"该版本为纯净安卓", true},
        {"[OrvaneSdk] 展示插屏", true},
        {"[OrvaneSdk] 接收激励失败回调", true},
        {"GA埋点: LevelEnter_001", true},
        {"GA埋点: Score 参数: 2.5", true},
        {"开始转盘并抽取了结果: 3", true},
        // Real errors, some close to a progress line.
        {"[OrvaneSdk] platform class OrvaneSdk is not available", false},
        {"[OrvaneSdk]展示插屏", false},
        {"GA埋点: ", false},
        {"开始转盘并抽取了结果: ", false},
        {"所有服务/管理器的异步加载完成 ", false},
        {"获取服务失败 字典中无该服务存在", false},
        {"MapData: block 0 (item 4) lies outside the world; left out", false},
    };
    for (const Case& c : cases) EXPECT_EQ(ProgressLog::IsProgressLine(c.line), c.progress) << c.line;
}

TEST(ProgressLog, ThePlaythroughCheckFailsOnARealErrorAmongProgressLines) {
    // This passes only if the block raises exactly one non-fatal failure whose message contains
    // the given text. The real error stands between two progress lines, so it must be picked out
    // from both sides.
    EXPECT_NONFATAL_FAILURE(
        {
            bwtest::ErrorLogCheck errors;
            engine::Log::Error("GA埋点: LevelEnter_001");
            engine::Log::Error("MapData: the saved world is unreadable");
            engine::Log::Error("[OrvaneSdk] 展示激励视频");
            errors.ExpectNoErrors();
        },
        "MapData: the saved world is unreadable");
    // A new check starts with nothing collected: the real error logged in the block above must not
    // appear in it.
    bwtest::ErrorLogCheck errors;
    engine::Log::Error(ProgressLog::kStartUpComplete);
    engine::Log::Info("an info line is never an error");
    EXPECT_TRUE(errors.Unexpected().empty());
}
