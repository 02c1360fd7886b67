// Where the tests and benchmarks of a build find the designer's assets: the source tree named by
// MOWFORGE_SOURCE_DIR (CTest sets it), or else the tree this header was compiled from.
#pragma once

#include <cstdlib>
#include <filesystem>

namespace mf::test {

inline std::filesystem::path SourceAssetsDir() {
    if (const char* root = std::getenv("MOWFORGE_SOURCE_DIR")) return std::filesystem::path(root) / "assets";
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets";
}

} // namespace mf::test
