/*
 * Passes each log line that clears one global level on to spdlog and to the live captures. Write
 * is the gate: it checks the level, hands the text to a logger whose two sinks fan out to stderr
 * and to the added files, then appends it to each registered capture. Everything shares one state,
 * built on first use. Locks nest in one order, the capture list first and then a capture's own
 * lines, so captures can be read while other threads log.
 */
#include "engine/util/Log.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>

#include <spdlog/logger.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

namespace engine {

struct LogCapture::Impl {
    mutable std::mutex mutex;
    std::vector<LogLine> lines;
};

namespace {

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return spdlog::level::debug;
    case LogLevel::Info:
        return spdlog::level::info;
    case LogLevel::Warn:
        return spdlog::level::warn;
    case LogLevel::Error:
        return spdlog::level::err;
    case LogLevel::Off:
        return spdlog::level::off;
    }
    // Reached only by a value outside the enum, since each named level returns above.
    return spdlog::level::info;
}

struct LogState {
    // Atomic, so IsEnabled can test the level from any thread without a lock.
    std::atomic<int> level{static_cast<int>(LogLevel::Info)};
    std::shared_ptr<spdlog::sinks::dist_sink_mt> console = std::make_shared<spdlog::sinks::dist_sink_mt>();
    std::shared_ptr<spdlog::sinks::dist_sink_mt> files = std::make_shared<spdlog::sinks::dist_sink_mt>();
    std::shared_ptr<spdlog::logger> logger;
    std::mutex capturesMutex;
    // Not owned: each capture adds itself when constructed and removes itself when destroyed,
    // under capturesMutex.
    std::vector<LogCapture*> captures;

    LogState() {
        auto stderrSink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        stderrSink->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        console->add_sink(stderrSink);
        // Levels are filtered in Log::Write, so the sinks themselves let everything through.
        logger = std::make_shared<spdlog::logger>(
            "blockwalker", spdlog::sinks_init_list{std::static_pointer_cast<spdlog::sinks::sink>(console),
                                                   std::static_pointer_cast<spdlog::sinks::sink>(files)});
        // An spdlog logger starts at info, which would drop debug lines that Write has already let
        // through.
        logger->set_level(spdlog::level::trace);
        // Saves and failures must reach the file even if the program dies right after.
        logger->flush_on(spdlog::level::info);
    }
};

// Never destroyed: static destructors elsewhere may still log during shutdown.
LogState& State() {
    static LogState* state = new LogState();
    return *state;
}

} // namespace

void Log::Write(LogLevel level, std::string_view text) {
    // Off needs its own test: with the level set to Off, IsEnabled(Off) compares 4 >= 4 and would
    // let the line pass.
    if (level == LogLevel::Off || !IsEnabled(level)) return;
    LogState& state = State();
    state.logger->log(ToSpd(level), spdlog::string_view_t(text.data(), text.size()));
    // Held through the whole loop, so a capture being destroyed on another thread waits in its
    // destructor until its Append is done.
    std::lock_guard lock(state.capturesMutex);
    for (LogCapture* capture : state.captures)
        capture->Append(level, text);
}

void Log::SetLevel(LogLevel level) {
    State().level = static_cast<int>(level);
}

LogLevel Log::GetLevel() {
    return static_cast<LogLevel>(State().level.load());
}

bool Log::IsEnabled(LogLevel level) {
    // Relies on the enum running from Debug (0) to Off (4): at Warn (2), Info (1) is dropped and
    // Error (3) passes; at Off, even Error fails.
    return static_cast<int>(level) >= State().level.load();
}

void Log::SetConsoleEnabled(bool enabled) {
    // Sets the level of the outer sink only, so the stderr sink stays attached with its pattern
    // and can be switched back on.
    State().console->set_level(enabled ? spdlog::level::trace : spdlog::level::off);
}

bool Log::AddFileSink(const std::filesystem::path& path) {
    try {
        // The false argument means do not truncate, so lines from earlier runs stay in the file.
        // The constructor throws spdlog_ex when opening fails.
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path.string(), false);
        sink->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
        State().files->add_sink(sink);
        return true;
    } catch (const spdlog::spdlog_ex& e) {
        Error("Cannot open the log file {}: {}", path.string(), e.what());
        return false;
    }
}

void Log::RemoveFileSinks() {
    LogState& state = State();
    // Debug lines are below the flush level and may still be buffered here.
    state.files->flush();
    state.files->set_sinks({});
}

const char* Log::LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warn:
        return "warn";
    case LogLevel::Error:
        return "error";
    case LogLevel::Off:
        return "off";
    }
    return "?";
}

LogCapture::LogCapture() : impl(std::make_unique<Impl>()) {
    LogState& state = State();
    std::lock_guard lock(state.capturesMutex);
    state.captures.push_back(this);
}

LogCapture::~LogCapture() {
    {
        // Unregisters before impl is destroyed, as members go after this body; otherwise Write
        // could append to freed memory.
        LogState& state = State();
        std::lock_guard lock(state.capturesMutex);
        std::erase(state.captures, this);
    }
}

void LogCapture::Append(LogLevel level, std::string_view text) {
    std::lock_guard lock(impl->mutex);
    impl->lines.push_back({level, std::string(text)});
}

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(impl->mutex);
    // The copy is made before the lock is released, so the caller's list doesn't change as more
    // lines arrive.
    return impl->lines;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::lock_guard lock(impl->mutex);
    std::vector<std::string> texts;
    for (const LogLine& line : impl->lines)
        if (line.level == level) texts.push_back(line.text);
    return texts;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    std::lock_guard lock(impl->mutex);
    return std::any_of(impl->lines.begin(), impl->lines.end(),
                       [&](const LogLine& line) { return line.level == level && line.text == text; });
}

bool LogCapture::ContainsFragment(LogLevel level, std::string_view fragment) const {
    std::lock_guard lock(impl->mutex);
    return std::any_of(impl->lines.begin(), impl->lines.end(), [&](const LogLine& line) {
        return line.level == level && line.text.find(fragment) != std::string::npos;
    });
}

std::size_t LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(impl->mutex);
    return static_cast<std::size_t>(std::count_if(impl->lines.begin(), impl->lines.end(),
                                                  [&](const LogLine& line) { return line.level == level; }));
}

std::size_t LogCapture::Size() const {
    std::lock_guard lock(impl->mutex);
    return impl->lines.size();
}

LogLine LogCapture::Last() const {
    std::lock_guard lock(impl->mutex);
    return impl->lines.empty() ? LogLine{} : impl->lines.back();
}

void LogCapture::Clear() {
    std::lock_guard lock(impl->mutex);
    impl->lines.clear();
}

} // namespace engine
