/*
 * Hands each log line to stderr, a sink, the current capture and a bounded list of recent lines,
 * all held in one state shared by the process. The level functions all go through Write. Cursors
 * count lines ever written, not positions in the list, so they keep their meaning when old lines
 * are dropped. Captures nest: each remembers the one before it and restores it when destroyed, so
 * they must end in reverse order of creation.
 */
#include "engine/core/Log.h"

#include <cstddef>
#include <cstdio>

namespace eng {

namespace {
struct LogState {
    bool echo = false;
    Log::Sink sink;
    std::vector<LogLine> lines;
    Log::Cursor written = 0; ///< lines written so far; lines.back() is line written - 1
    LogCapture* capture = nullptr;
};

LogState& State() {
    // Built on first use, so logging also works while other files' static objects are being
    // constructed.
    static LogState state;
    return state;
}

constexpr size_t kMaxKeptLines = 4096;
} // namespace

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}

const char* Log::Prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Error:
        return "error: ";
    case LogLevel::Warning:
        return "warning: ";
    case LogLevel::Info:
        break;
    }
    return "";
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    LogLine line{level, std::string(text)};
    if (s.echo) {
        std::fprintf(stderr, "%s%s\n", Prefix(level), line.text.c_str());
    }
    if (s.sink) {
        try {
            s.sink(line);
        } catch (...) {
            // The log is where faults are reported; a failing sink has nowhere else to go.
        }
    }
    // Only the innermost capture receives the line; an outer one misses what is logged meanwhile.
    if (s.capture) s.capture->_lines.push_back(line);
    // Dropping 2048 lines at once means the remaining ones are moved once per 2048 writes, not on
    // every write.
    if (s.lines.size() >= kMaxKeptLines) s.lines.erase(s.lines.begin(), s.lines.begin() + kMaxKeptLines / 2);
    s.lines.push_back(std::move(line));
    ++s.written;
}

void Log::SetEchoToStderr(bool on) {
    State().echo = on;
}

void Log::SetSink(Sink sink) {
    State().sink = std::move(sink);
}

Log::Cursor Log::End() {
    return State().written;
}

std::vector<LogLine> Log::LinesSince(Cursor from) {
    const LogState& s = State();
    const Cursor firstKept = s.written - s.lines.size();
    if (from >= s.written) return {};
    const auto skip = static_cast<std::ptrdiff_t>(from > firstKept ? from - firstKept : 0);
    return std::vector<LogLine>(s.lines.begin() + skip, s.lines.end());
}

const std::vector<LogLine>& Log::Lines() {
    return State().lines;
}
void Log::ClearLines() {
    // The written count stays, so cursors taken earlier remain valid.
    State().lines.clear();
}

LogCapture::LogCapture() : _previous(State().capture) {
    State().capture = this;
}
LogCapture::~LogCapture() {
    State().capture = _previous;
}

int LogCapture::Count(LogLevel level, std::string_view text) const {
    int n = 0;
    for (const auto& l : _lines)
        if (l.level == level && l.text == text) ++n;
    return n;
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (const auto& l : _lines)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

} // namespace eng
