// Where the desktop game's log goes: every line to the player's log file, only the warnings and
// errors to the terminal (every line with --verbose), so play does not flood the terminal it was
// started from.
#pragma once

#include "engine/core/FileOutput.h"

#include <memory>
#include <string>

namespace desktop {

class DesktopLog {
public:
    /// Opens (and empties) the log file at `path`; a warning on stderr when it cannot be opened
    /// or stops taking lines, and the game goes on with the terminal only. An empty path: the terminal only,
    /// silently.
    DesktopLog(const std::string& path, bool verbose);
    ~DesktopLog();
    DesktopLog(const DesktopLog&) = delete;
    DesktopLog& operator=(const DesktopLog&) = delete;

private:
    std::unique_ptr<eng::FileOutput> _file; ///< none when it cannot be written
};

} // namespace desktop
