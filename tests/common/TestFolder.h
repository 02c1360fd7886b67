// A folder of files that belongs to one test: named after the process and the running test, so
// tests running at the same time never share one, empty when made and removed at the end.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <system_error>
#include <unistd.h>

namespace mf::test {

class TestFolder {
public:
    /// Makes <temp>/mowforge-<kind>-<pid>-<suite>.<test>, removing whatever an earlier run left there.
    explicit TestFolder(const std::string& kind) : _path(PathFor(kind)) {
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
    }
    ~TestFolder() {
        std::error_code ec; // a folder that cannot be removed fails no test
        std::filesystem::remove_all(_path, ec);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::filesystem::path& path() const { return _path; }

    /// Writes `text` to the file `rel` below the folder (its folders must exist).
    void Write(const std::string& rel, const std::string& text) const { std::ofstream(_path / rel) << text; }

private:
    static std::filesystem::path PathFor(const std::string& kind) {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string test = info ? std::string(info->test_suite_name()) + "." + info->name() : "no-test";
        std::replace(test.begin(), test.end(), '/', '_'); // parameterised names hold slashes
        return std::filesystem::temp_directory_path() /
               ("mowforge-" + kind + "-" + std::to_string(::getpid()) + "-" + test);
    }

    std::filesystem::path _path;
};

} // namespace mf::test
