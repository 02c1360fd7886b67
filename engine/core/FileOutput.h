// Writing a file whole, or saying why not. Every write and the close are checked, so a full
// disk, a file size limit or a device that takes nothing (/dev/full) is a failure that names the
// file, never a cut file reported as written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace eng {

class FileOutput {
public:
    /// Creates `path` or empties it, for writing; `ok()` says whether that worked.
    explicit FileOutput(std::filesystem::path path);
    /// Closes without a check: call `Close` to know whether the file was written whole.
    ~FileOutput();
    FileOutput(const FileOutput&) = delete;
    FileOutput& operator=(const FileOutput&) = delete;

    /// Appends `bytes` (nothing once a write has failed); false when they were not all written.
    bool Write(std::string_view bytes);
    /// Writes `bytes` at `offset` from the start, leaving the end where it is (a header
    /// completed last); false when they were not all written.
    bool WriteAt(std::uint64_t offset, std::string_view bytes);
    /// Closes the file; true when everything was written, the close included.
    bool Close();

    /// Whether every step so far succeeded.
    bool ok() const { return _error.empty(); }
    /// The first failure: "cannot write PATH (No space left on device)", or empty.
    const std::string& error() const { return _error; }
    const std::filesystem::path& path() const { return _path; }

private:
    bool Fail(int error);

    std::filesystem::path _path;
    int _fd = -1;
    std::string _error;
};

/// Writes `bytes` as the whole content of `path`; the failure as FileOutput::error(), or "".
std::string WriteWholeFile(const std::filesystem::path& path, std::string_view bytes);

/// For a process that writes files: a file size limit (ulimit -f) then fails the write that
/// passes it, as a full disk does, instead of ending the process with SIGXFSZ.
void FailWritesPastTheFileSizeLimit();

} // namespace eng
