// The bytes of asset files as they were first read, for runs that must all see one configuration
// (a batch of seeds): each file is read from its folder once, and every later read of it, by any
// asset store that shares the cache, gets those same bytes, whatever the file holds by then.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>

namespace eng {

class AssetFileCache {
public:
    /// The bytes of `path` inside `root` (ReadAssetFile's checks), read from the folder on the
    /// first request only. A file that cannot be read throws AssetError and is not kept.
    const std::string& Read(const std::filesystem::path& root, const std::filesystem::path& path);

    /// Files read from their folder so far (one per file kept).
    std::size_t filesRead() const { return _filesRead; }
    /// Files kept.
    std::size_t size() const { return _files.size(); }

private:
    std::map<std::filesystem::path, std::string> _files;
    std::size_t _filesRead = 0;
};

} // namespace eng
