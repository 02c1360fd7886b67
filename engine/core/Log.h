// The engine's log: information, warning and error lines. The apps send it to stderr; tests capture it.
// It is the one process-wide service of the engine, because every layer (properties, events,
// singletons) reports through it and none of them holds a runtime.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Error, Warning };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    /// Writes an information line.
    static void Info(std::string_view text);
    /// Writes an error line.
    static void Error(std::string_view text);
    /// Writes a warning line: something was wrong and has been mended, play goes on as usual.
    static void Warning(std::string_view text);
    static void Write(LogLevel level, std::string_view text);
    /// What a line of `level` starts with when printed: "error: ", "warning: ", or nothing.
    static const char* Prefix(LogLevel level);

    /// Every line also goes to stderr while this is on (the apps turn it on).
    static void SetEchoToStderr(bool on);
    /// Every line also goes to `sink` while one is set (an app's log file); an empty one removes it.
    /// A sink that throws loses that line, nothing else.
    static void SetSink(Sink sink);
    /// A place in the log: the number of lines written before it. Each reader keeps its own, so
    /// reading takes nothing away from another reader.
    using Cursor = std::uint64_t;
    /// The place after the last line written so far.
    static Cursor End();
    /// The lines written from `from` on that are still kept, oldest first (the log keeps its
    /// latest lines only, a few thousand: older ones are dropped first).
    static std::vector<LogLine> LinesSince(Cursor from);
    /// Lines kept so far.
    static const std::vector<LogLine>& Lines();
    /// Drops the lines kept so far (the places of later lines go on counting).
    static void ClearLines();
};

/// Collects log lines for the duration of a scope; tests use it to assert on what was logged.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return _lines; }
    /// Number of lines at `level` whose text equals `text`.
    int Count(LogLevel level, std::string_view text) const;
    /// Whether any line contains `fragment`.
    bool Contains(std::string_view fragment) const;

private:
    friend class Log;
    std::vector<LogLine> _lines;
    LogCapture* _previous = nullptr;
};

} // namespace eng
