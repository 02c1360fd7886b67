// Reading one file of the assets folder as the designer's data, and nothing else: a regular
// file whose real path (links resolved) lies inside the folder, of a bounded size. A FIFO, a
// device, a folder or a link out of the folder is refused by what it is, before anything is read.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace eng {

/// The largest asset file read, in bytes (16 MiB): a designer's file is far smaller, and a file
/// beyond it is a mistake that would otherwise be read whole into memory.
inline constexpr std::size_t kMaxAssetFileBytes = 16u * 1024u * 1024u;

/// The bytes of `path`, which must lie inside `root`. Throws AssetError naming the file and what
/// is wrong: missing or unreadable, not a regular file (and what it is), a link out of the
/// folder, or larger than `maxBytes`.
std::string ReadAssetFile(const std::filesystem::path& root, const std::filesystem::path& path,
                          std::size_t maxBytes = kMaxAssetFileBytes);

} // namespace eng
