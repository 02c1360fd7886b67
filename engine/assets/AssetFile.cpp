#include "engine/assets/AssetFile.h"

#include "engine/assets/AssetStore.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {

namespace {

std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

bool Inside(const std::filesystem::path& root, const std::filesystem::path& p) {
    auto r = root.begin();
    auto q = p.begin();
    for (; r != root.end(); ++r, ++q) {
        if (r->empty()) continue; // a trailing separator
        if (q == p.end() || *r != *q) return false;
    }
    return true;
}

// Closes the descriptor on every way out.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

} // namespace

std::string ReadAssetFile(const std::filesystem::path& root, const std::filesystem::path& path,
                          std::size_t maxBytes) {
    const std::string name = path.string();
    std::error_code ec;
    const std::filesystem::path realRoot = std::filesystem::canonical(root, ec);
    if (ec) throw AssetError(name + ": cannot be read (the assets folder " + root.string() + " is missing)");
    const std::filesystem::path real = std::filesystem::canonical(path, ec);
    if (ec) throw AssetError(name + ": cannot be read (missing or no access)");
    if (!Inside(realRoot, real))
        throw AssetError(name + ": links to " + real.string() + ", outside the assets folder");

    // The real path has no links left; O_NOFOLLOW keeps one swapped in since from being followed,
    // and O_NONBLOCK keeps a FIFO from holding the open until a writer comes.
    Descriptor file{::open(real.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0) throw AssetError(name + ": cannot be read (missing or no access)");
    struct stat st {};
    if (::fstat(file.fd, &st) != 0) throw AssetError(name + ": cannot be read (missing or no access)");
    if (!S_ISREG(st.st_mode)) throw AssetError(name + ": is " + KindOf(st.st_mode) + ", not a file");
    const auto limitText = [maxBytes] { return std::to_string(maxBytes / (1024u * 1024u)) + " MiB"; };
    if (st.st_size < 0 || static_cast<std::uintmax_t>(st.st_size) > maxBytes)
        throw AssetError(name + ": " + std::to_string(st.st_size) + " bytes, more than the " + limitText() +
                         " an asset file may hold");

    std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t got = 0;
    // One byte of room past the size seen: a file growing while it is read still stops at the limit.
    for (;;) {
        if (got == bytes.size()) {
            if (bytes.size() > maxBytes)
                throw AssetError(name + ": grew past the " + limitText() + " an asset file may hold");
            bytes.resize(bytes.size() + 1);
        }
        const ssize_t n = ::read(file.fd, bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw AssetError(name + ": cannot be read (read error)");
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return bytes;
}

} // namespace eng
