// Noticing that files changed on disk by their modification time and size, without reading them:
// a tool that reads again what a designer saves looks once a frame, at the cost of a stat per file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <vector>

namespace eng {

class FileWatch {
public:
    /// The files of `paths` whose modification time or size differ from the last look at them
    /// (a file not looked at before counts as changed, and so does one that vanished or came
    /// back). Remembers what it saw; files it was not asked about are forgotten.
    std::vector<std::filesystem::path> Changed(const std::vector<std::filesystem::path>& paths);

private:
    struct Seen {
        bool exists = false;
        std::filesystem::file_time_type time{};
        std::uintmax_t size = 0;
        bool operator==(const Seen&) const = default;
    };
    std::map<std::filesystem::path, Seen> _seen;
};

} // namespace eng
