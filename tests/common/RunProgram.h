// Runs one of the build's programs as a person at a terminal would, for the command-line tests:
// the exit status and everything it printed (standard output and standard error together).
#pragma once

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace mf::test {

struct ProgramResult {
    int status = -1; ///< the exit status; -1 when the program did not exit by itself
    std::string out;
};

/// The build tree: tests live in <build>/tests/, the programs in <build>/apps/.
inline std::filesystem::path BuildDir() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
}

/// Runs `command` (a shell command line) with `input` on its standard input.
inline ProgramResult RunProgram(const std::string& command, const std::string& input = "") {
    // Each test runs in its own process, possibly at the same time as the others: own file.
    static int calls = 0;
    const std::filesystem::path in =
        std::filesystem::temp_directory_path() /
        ("mowforge-test-input-" + std::to_string(::getpid()) + "-" + std::to_string(++calls) + ".txt");
    std::ofstream(in) << input;
    ProgramResult r;
    FILE* p = popen((command + " < " + in.string() + " 2>&1").c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
        r.out.append(buf.data(), n);
    const int raw = pclose(p);
    std::filesystem::remove(in);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

/// Whether `file`, where a program left running writes, holds a whole line within `limit`: the
/// sign that the program got as far as answering, e.g. that a copy holds its store.
inline bool HasLineWithin(const std::filesystem::path& file, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        std::ifstream in(file, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (text.find('\n') != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

} // namespace mf::test
