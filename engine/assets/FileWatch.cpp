/*
 * Compares a fresh look at each path with the one kept from the previous call, then puts the new
 * looks in place of the old.
 */
#include "engine/assets/FileWatch.h"

namespace eng {

std::vector<std::filesystem::path> FileWatch::Changed(const std::vector<std::filesystem::path>& paths) {
    std::map<std::filesystem::path, Seen> now;
    std::vector<std::filesystem::path> changed;
    for (const std::filesystem::path& p : paths) {
        std::error_code ec;
        Seen seen;
        const auto status = std::filesystem::status(p, ec);
        // A missing file or a folder keeps the default time and size, so a second look at it finds
        // no difference and does not report it again.
        seen.exists = !ec && std::filesystem::is_regular_file(status);
        if (seen.exists) {
            seen.time = std::filesystem::last_write_time(p, ec);
            seen.size = ec ? 0 : std::filesystem::file_size(p, ec);
        }
        const auto before = _seen.find(p);
        if (before == _seen.end() || !(before->second == seen)) changed.push_back(p);
        now[p] = seen;
    }
    _seen = std::move(now);
    return changed;
}

} // namespace eng
