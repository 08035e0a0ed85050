/*
 * Emits lines through the static Log calls and checks what reaches a LogCapture or a file on disk.
 * The level, the console switch and the file sinks are global state, so the fixture resets them
 * after each test. A capture sees only lines logged while it exists, and several captures can be
 * alive together.
 */
#include "engine/util/Log.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using engine::Log;
using engine::LogCapture;
using engine::LogLevel;

// Restores the global level so one test cannot silence another.
class LogTest : public ::testing::Test {
  protected:
    // Runs even when an ASSERT ends a test early, so a file sink or a disabled console does not
    // leak into the next test.
    void TearDown() override {
        Log::SetLevel(LogLevel::Info);
        Log::RemoveFileSinks();
        Log::SetConsoleEnabled(true);
    }
};

TEST_F(LogTest, CaptureKeepsExactTextAndLevelInOrder) {
    LogCapture capture;
    Log::Error("获取服务失败 字典中无该服务存在");
    Log::Info("gold {} of {}", 3, "ten");
    // With no arguments the text is not treated as a format, so the braces survive.
    Log::Warn("braces {} stay as written");
    Log::Error("code {:02d}", 7);

    std::vector<engine::LogLine> expected = {
        {LogLevel::Error, "获取服务失败 字典中无该服务存在"},
        {LogLevel::Info, "gold 3 of ten"},
        {LogLevel::Warn, "braces {} stay as written"},
        {LogLevel::Error, "code 07"},
    };
    EXPECT_EQ(capture.Lines(), expected);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "获取服务失败 字典中无该服务存在"));
    EXPECT_FALSE(capture.Contains(LogLevel::Info, "获取服务失败 字典中无该服务存在"));
    EXPECT_EQ(capture.Count(LogLevel::Error), 2u);
    EXPECT_EQ(capture.Last().text, "code 07");
    capture.Clear();
    EXPECT_EQ(capture.Size(), 0u);
}

TEST_F(LogTest, LevelFiltersLinesAndCapturesOnlySeeTheirLifetime) {
    Log::Info("before any capture");
    LogCapture outer;
    Log::SetLevel(LogLevel::Warn);
    Log::Info("dropped {}", 1);
    Log::Debug("dropped too");
    Log::Warn("kept");
    {
        LogCapture inner;
        Log::Error("both see this");
        // The inner capture missed "kept", logged before it existed; the outer one receives the
        // shared line as well.
        EXPECT_EQ(inner.Size(), 1u);
    }
    Log::SetLevel(LogLevel::Debug);
    Log::Debug("debug now on");
    Log::Error("only outer");

    std::vector<std::string> texts;
    for (const auto& line : outer.Lines())
        texts.push_back(line.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"kept", "both see this", "debug now on", "only outer"}));
}

TEST_F(LogTest, LinesFromManyThreadsAreAllCaptured) {
    Log::SetConsoleEnabled(false);
    LogCapture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 50; ++i)
                Log::Info("thread {} line {}", t, i);
        });
    // Joining first guarantees that all 4 x 50 = 200 lines are logged before the count is read.
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(capture.Count(LogLevel::Info), 200u);
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "thread 3 line 49"));
}

TEST_F(LogTest, FileSinkWritesLinesAndCreatesFolders) {
    auto dir =
        std::filesystem::path(::testing::TempDir()) / ("bw_log_" + std::to_string(getpid())) / "nested";
    // Clears the parent of "nested", so the sink has to create both folder levels itself.
    std::filesystem::remove_all(dir.parent_path());
    auto file = dir / "game.log";
    ASSERT_TRUE(Log::AddFileSink(file));
    Log::Error("字典中无该服务存在 {}", 42);
    Log::RemoveFileSinks();
    Log::Info("after removal");

    std::ifstream in(file);
    std::stringstream content;
    content << in.rdbuf();
    EXPECT_NE(content.str().find("[error] 字典中无该服务存在 42"), std::string::npos) << content.str();
    EXPECT_EQ(content.str().find("after removal"), std::string::npos);
    std::filesystem::remove_all(dir.parent_path());
}

TEST_F(LogTest, UnopenableFileSinkIsRefusedWithAnErrorLine) {
    auto blocker =
        std::filesystem::path(::testing::TempDir()) / ("bw_log_blocker_" + std::to_string(getpid()));
    // The temporary stream closes at the end of this statement, leaving a regular file where the
    // sink needs a folder.
    std::ofstream(blocker) << "a file, not a folder";
    LogCapture capture;
    EXPECT_FALSE(Log::AddFileSink(blocker / "game.log"));
    EXPECT_TRUE(capture.ContainsFragment(LogLevel::Error, "Cannot open the log file"));
    std::filesystem::remove(blocker);
}

} // namespace
