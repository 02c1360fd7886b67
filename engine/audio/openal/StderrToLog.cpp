#include "engine/audio/openal/StderrToLog.h"

#include "engine/core/Log.h"

#include <unistd.h>
#include <utility>

namespace eng {

StderrToLog::StderrToLog(std::string source) : _source(std::move(source)) {
#ifdef __EMSCRIPTEN__
    return; // no terminal in a browser: the console keeps what the libraries say
#endif
    std::fflush(stderr);
    _captured = std::tmpfile();
    if (!_captured) return;
    _saved = dup(STDERR_FILENO);
    if (_saved < 0 || dup2(fileno(_captured), STDERR_FILENO) < 0) {
        if (_saved >= 0) close(_saved);
        _saved = -1;
        std::fclose(_captured);
        _captured = nullptr;
    }
}

StderrToLog::~StderrToLog() {
    if (!_captured) return;
    std::fflush(stderr);
    dup2(_saved, STDERR_FILENO);
    close(_saved);
    std::rewind(_captured);
    std::string line;
    for (int c = std::fgetc(_captured); c != EOF; c = std::fgetc(_captured)) {
        if (c != '\n') {
            if (line.size() < 1000) line += static_cast<char>(c);
            continue;
        }
        if (!line.empty()) Log::Info(_source + ": " + line);
        line.clear();
    }
    if (!line.empty()) Log::Info(_source + ": " + line);
    std::fclose(_captured);
}

} // namespace eng
