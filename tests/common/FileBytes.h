// What files hold, byte for byte, for tests that check a program left them as they were.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace mf::test {

/// The bytes of the file at `p` (empty when it cannot be read).
inline std::string Bytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Every entry of a folder with its bytes, e.g. a store with its -wal and -shm companions (a
/// folder inside as "(folder)").
inline std::map<std::string, std::string> Folder(const std::filesystem::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        files[e.path().filename().string()] = e.is_directory() ? "(folder)" : Bytes(e.path());
    return files;
}

} // namespace mf::test
