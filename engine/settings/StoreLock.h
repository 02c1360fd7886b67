// One running copy per store file: an exclusive lock on a companion file ("<store>.lock") that
// the operating system drops when the process ends, however it ends (also by SIGKILL), so a
// crashed copy never leaves the store locked.
#pragma once

#include <string>

namespace eng {

class StoreLock {
public:
    enum class Result {
        Held,        ///< this process holds the lock
        InUse,       ///< another process holds it
        Unavailable, ///< the lock file cannot be made (the store itself will fail to open too)
    };

    /// Tries to take the lock of the store at `storePath` without waiting.
    explicit StoreLock(const std::string& storePath);
    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    Result result() const { return _result; }
    /// Why the lock is unavailable, in the system's words; empty otherwise.
    const std::string& error() const { return _error; }
    /// The message a second copy prints: "<store> is in use by another copy of mowforge".
    static std::string InUseMessage(const std::string& storePath);

private:
    int _fd = -1;
    Result _result = Result::Unavailable;
    std::string _error;
};

} // namespace eng
