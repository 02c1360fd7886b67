// One running copy per store file: an exclusive lock on a companion file ("<store>.lock") that
// the operating system drops when the process ends, however it ends (also by SIGKILL), so a
// crashed copy never leaves the store locked. The lock belongs to the file, not to the name it
// was reached by: links are followed first, so every name of one store is one lock.
#pragma once

#include <string>

namespace eng {

class StoreLock {
public:
    enum class Result {
        Held,        ///< this process holds the lock
        InUse,       ///< another process holds it
        Unavailable, ///< the lock file cannot be made or locked: see `error()`
        NotAFile,    ///< the store's path is a folder or a device, pipe or socket: nothing was made
    };

    /// Tries to take the lock of the store at `storePath` without waiting.
    explicit StoreLock(const std::string& storePath);
    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    Result result() const { return _result; }
    /// Why the lock is unavailable, in the system's words; empty otherwise.
    const std::string& error() const { return _error; }
    /// The system's error number behind `error()`; 0 otherwise.
    int errorNumber() const { return _errno; }
    /// The store's real path (links followed), where its lock file and its companions live.
    const std::string& realPath() const { return _realPath; }
    /// The message a second copy prints: "<store> is in use by another copy of mowforge".
    static std::string InUseMessage(const std::string& storePath);
    /// The store's path with every link on the way followed (also a link to a file not yet made).
    static std::string RealPath(const std::string& storePath);

private:
    int _fd = -1;
    Result _result = Result::Unavailable;
    std::string _error;
    int _errno = 0;
    std::string _realPath;
};

} // namespace eng
