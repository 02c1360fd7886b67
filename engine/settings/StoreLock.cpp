#include "engine/settings/StoreLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

namespace eng {

namespace fs = std::filesystem;

namespace {
// More links than this on the way to the file is a loop (the system's own limit is 40).
constexpr int kMaxLinks = 40;
} // namespace

std::string StoreLock::RealPath(const std::string& storePath) {
    std::error_code ec;
    fs::path p = fs::absolute(storePath, ec);
    if (ec) return storePath;
    // A link to a store not made yet resolves too: SQLite makes the file at the link's target.
    for (int i = 0; i < kMaxLinks && fs::is_symlink(p, ec); ++i) {
        const fs::path target = fs::read_symlink(p, ec);
        if (ec) break;
        p = target.is_absolute() ? target : p.parent_path() / target;
    }
    const fs::path real = fs::weakly_canonical(p, ec);
    return ec ? p.lexically_normal().string() : real.string();
}

StoreLock::StoreLock(const std::string& storePath) : _realPath(RealPath(storePath)) {
    std::error_code ec;
    const fs::file_status status = fs::status(_realPath, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        // No lock file beside a folder or a device (/dev/zero.lock): there is no store to guard.
        _result = Result::NotAFile;
        return;
    }
    const std::string lockPath = _realPath + ".lock";
    const fs::path parent = fs::path(lockPath).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    _fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A lock file that is there but not ours to write (another account made it) still locks:
    // flock needs no more than reading.
    if (_fd < 0 && (errno == EACCES || errno == EROFS)) {
        const int refused = errno;
        _fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
        if (_fd < 0 && errno == ENOENT) errno = refused; // not there, and it cannot be made
    }
    if (_fd < 0) {
        _errno = errno;
        _error = lockPath + ": " + std::strerror(_errno);
        return;
    }
    if (::flock(_fd, LOCK_EX | LOCK_NB) == 0) {
        _result = Result::Held;
        return;
    }
    const int err = errno;
    _result = err == EWOULDBLOCK ? Result::InUse : Result::Unavailable;
    if (_result == Result::Unavailable) {
        _errno = err;
        _error = lockPath + ": " + std::strerror(err);
    }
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
