#include "engine/audio/openal/StderrToLog.h"

#include "engine/core/Log.h"

#include <unistd.h>
#include <utility>

namespace eng {

// Desktop only: a browser has no terminal (its console keeps what the libraries say), and the
// page's download carries none of this file code.
#ifndef __EMSCRIPTEN__

StderrToLog::StderrToLog(std::string source) : _source(std::move(source)) {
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

#endif

} // namespace eng
