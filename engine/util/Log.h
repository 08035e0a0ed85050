#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/core.h>

namespace engine {

enum class LogLevel { Debug, Info, Warn, Error, Off };

// The program's one log. Text goes to stderr (coloured on a terminal) and to any file sinks added.
// Plain-text overloads write the text as it stands, braces included; the overloads with arguments
// format fmt-style and are checked at compile time.
class Log {
  public:
    static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warn(std::string_view text) { Write(LogLevel::Warn, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    template <class A, class... Args>
    static void Debug(fmt::format_string<A, Args...> format, A&& a, Args&&... args) {
        Format(LogLevel::Debug, format, std::forward<A>(a), std::forward<Args>(args)...);
    }
    template <class A, class... Args>
    static void Info(fmt::format_string<A, Args...> format, A&& a, Args&&... args) {
        Format(LogLevel::Info, format, std::forward<A>(a), std::forward<Args>(args)...);
    }
    template <class A, class... Args>
    static void Warn(fmt::format_string<A, Args...> format, A&& a, Args&&... args) {
        Format(LogLevel::Warn, format, std::forward<A>(a), std::forward<Args>(args)...);
    }
    template <class A, class... Args>
    static void Error(fmt::format_string<A, Args...> format, A&& a, Args&&... args) {
        Format(LogLevel::Error, format, std::forward<A>(a), std::forward<Args>(args)...);
    }

    static void Write(LogLevel level, std::string_view text);

    // Lines below the level are dropped everywhere, captures included. Info by default.
    static void SetLevel(LogLevel level);
    static LogLevel GetLevel();
    static bool IsEnabled(LogLevel level);

    // Tests and headless runs may silence stderr; captures and files still receive every line.
    static void SetConsoleEnabled(bool enabled);

    // Appends every following line to the file (parent folders are created). False, with an error
    // line, when the file cannot be opened.
    static bool AddFileSink(const std::filesystem::path& path);
    static void RemoveFileSinks();

    static const char* LevelName(LogLevel level);

  private:
    template <class... Args>
    static void Format(LogLevel level, fmt::format_string<Args...> format, Args&&... args) {
        if (!IsEnabled(level)) return;
        Write(level, fmt::format(format, std::forward<Args>(args)...));
    }
};

struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text;

    bool operator==(const LogLine&) const = default;
};

// Collects every line written while it is alive (from any thread), for tests to read back.
// Captures may nest; each sees the lines written during its own lifetime.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    std::vector<std::string> Texts(LogLevel level) const;
    bool Contains(LogLevel level, std::string_view text) const;
    // True when some line of the level contains the fragment.
    bool ContainsFragment(LogLevel level, std::string_view fragment) const;
    std::size_t Count(LogLevel level) const;
    std::size_t Size() const;
    // The last line, or an empty Info line when none was written.
    LogLine Last() const;
    void Clear();

  private:
    friend class Log;
    void Append(LogLevel level, std::string_view text);

    struct Impl;
    std::unique_ptr<Impl> impl;
};

} // namespace engine
