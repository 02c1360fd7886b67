/*
 * Keeps each file's bytes in a map keyed by the path alone, whose entries stay in place as others
 * are added, so references returned earlier remain good.
 */
#include "engine/assets/AssetFileCache.h"

#include "engine/assets/AssetFile.h"

namespace eng {

const std::string& AssetFileCache::Read(const std::filesystem::path& root,
                                        const std::filesystem::path& path) {
    if (auto found = _files.find(path); found != _files.end()) return found->second;
    std::string bytes = ReadAssetFile(root, path);
    ++_filesRead;
    return _files.emplace(path, std::move(bytes)).first->second;
}

} // namespace eng
