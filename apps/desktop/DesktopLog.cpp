/*
 * Routes the engine's log to a file and to stderr for as long as a DesktopLog lives. The sink is
 * global and captures this object, so the destructor must detach it before _file goes. A failed
 * open or write drops _file, after which lines go only to the terminal rules.
 */
#include "apps/desktop/DesktopLog.h"

#include "engine/core/Log.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace desktop {

DesktopLog::DesktopLog(const std::string& path, bool verbose) {
    eng::Log::SetEchoToStderr(verbose);
    if (!path.empty()) {
        std::error_code ec;
        // A failure here is left unreported: a bare file name has no parent folder to make, and a
        // real problem shows when the file is opened below.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
        _file = std::make_unique<eng::FileOutput>(path);
        if (!_file->ok()) {
            std::fprintf(
                stderr,
                "mowforge: warning: cannot write the log file %s; warnings and errors still show here\n",
                path.c_str());
            _file.reset();
        }
    }
    eng::Log::SetSink([this, verbose](const eng::LogLine& line) {
        const char* prefix = eng::Log::Prefix(line.level);
        // Written as it comes, so a crash keeps what came before it.
        if (_file && !_file->Write(prefix + line.text + '\n')) {
            std::fprintf(stderr, "mowforge: warning: %s; warnings and errors still show here\n",
                         _file->error().c_str());
            _file.reset();
        }
        // With --verbose the log's own echo shows every line already.
        if (!verbose && line.level != eng::LogLevel::Info)
            std::fprintf(stderr, "%s%s\n", prefix, line.text.c_str());
    });
}

DesktopLog::~DesktopLog() {
    eng::Log::SetSink({});
    eng::Log::SetEchoToStderr(false);
}

} // namespace desktop
