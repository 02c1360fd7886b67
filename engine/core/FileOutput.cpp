/*
 * Writes a file through a POSIX descriptor and keeps the first failure as text. Once a step has
 * failed, later writes do nothing, so a caller can run several steps and look at the result once,
 * as WriteWholeFile does. Close gives up the descriptor and the destructor closes one that is
 * still open.
 */
#include "engine/core/FileOutput.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace eng {

FileOutput::FileOutput(std::filesystem::path path) : _path(std::move(path)) {
    _fd = ::open(_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (_fd < 0) Fail(errno);
}

FileOutput::~FileOutput() {
    if (_fd >= 0) ::close(_fd);
}

bool FileOutput::Fail(int error) {
    if (_error.empty()) _error = "cannot write " + _path.string() + " (" + std::strerror(error) + ")";
    return false;
}

bool FileOutput::Write(std::string_view bytes) {
    if (_fd < 0 || !ok()) return false;
    // The system may take only part of the bytes, so the loop goes on with the rest; a call
    // interrupted by a signal is repeated.
    while (!bytes.empty()) {
        const ssize_t n = ::write(_fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        // A write that takes nothing without an error would repeat forever: a full device.
        if (n <= 0) return Fail(n < 0 ? errno : ENOSPC);
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

bool FileOutput::WriteAt(std::uint64_t offset, std::string_view bytes) {
    if (_fd < 0 || !ok()) return false;
    while (!bytes.empty()) {
        // pwrite does not move the file position, so a later Write still continues where the last
        // one ended.
        const ssize_t n = ::pwrite(_fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return Fail(n < 0 ? errno : ENOSPC);
        bytes.remove_prefix(static_cast<size_t>(n));
        offset += static_cast<std::uint64_t>(n);
    }
    return true;
}

bool FileOutput::Close() {
    if (_fd < 0) return ok();
    const int fd = _fd;
    // Cleared before closing, so neither a second Close nor the destructor closes a number the
    // system may have reused.
    _fd = -1;
    // A network or quota file system may say only now that the data did not fit.
    if (::close(fd) != 0 && errno != EINTR) Fail(errno);
    return ok();
}

std::string WriteWholeFile(const std::filesystem::path& path, std::string_view bytes) {
    FileOutput out(path);
    out.Write(bytes);
    out.Close();
    return out.error();
}

void FailWritesPastTheFileSizeLimit() {
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace eng
