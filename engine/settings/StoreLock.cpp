/*
 * Takes a non-blocking flock on a companion file in the constructor and keeps the descriptor open
 * until the destructor, so the lock lasts as long as the object.
 */
#include "engine/settings/StoreLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

namespace eng {

StoreLock::StoreLock(const std::string& storePath) {
    const std::string lockPath = storePath + ".lock";
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(lockPath).parent_path();
    // A failure here is ignored because the open below then fails too and reports the reason.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    _fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (_fd < 0) {
        _error = lockPath + ": " + std::strerror(errno);
        return;
    }
    if (::flock(_fd, LOCK_EX | LOCK_NB) == 0) {
        _result = Result::Held;
        return;
    }
    // Saved first, since building the message and closing the descriptor may both overwrite errno.
    const int err = errno;
    _result = err == EWOULDBLOCK ? Result::InUse : Result::Unavailable;
    if (_result == Result::Unavailable) _error = lockPath + ": " + std::strerror(err);
    ::close(_fd);
    _fd = -1;
}

StoreLock::~StoreLock() {
    // Closing drops the lock; the file stays, so the next copy need not make it again.
    if (_fd >= 0) ::close(_fd);
}

std::string StoreLock::InUseMessage(const std::string& storePath) {
    return storePath + " is in use by another copy of mowforge";
}

} // namespace eng
