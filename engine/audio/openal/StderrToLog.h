// Keeps what C libraries print on stderr (the sound libraries' own complaints when there is no
// device) off the terminal for the life of the object: it goes to the log as information lines,
// where --verbose still shows it.
#pragma once

#include <cstdio>
#include <string>

namespace eng {

class StderrToLog {
public:
    /// `source` starts each line in the log, e.g. "audio library".
    explicit StderrToLog(std::string source);
    ~StderrToLog();
    StderrToLog(const StderrToLog&) = delete;
    StderrToLog& operator=(const StderrToLog&) = delete;

private:
    std::string _source;
    std::FILE* _captured = nullptr; ///< where stderr goes meanwhile; null when it could not be moved
    int _saved = -1;                ///< the terminal's stderr, put back at the end
};

} // namespace eng
