// Files written whole or not at all reported as written: every write and the close are checked.
#include "engine/core/FileOutput.h"

#include "tests/common/TestFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

// Binary mode keeps line endings as they are on disk. A file that cannot be opened reads as empty.
std::string Bytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FileOutput, WritesWholeAndCompletesAHeaderLast) {
    const mf::test::TestFolder folder("file-output");
    const auto path = folder.path() / "out.bin";
    // The temporary stream closes at the end of this statement, so the old content is on disk
    // before the output opens the same path.
    std::ofstream(path) << "an older, longer content that must not survive";
    eng::FileOutput out(path);
    EXPECT_TRUE(out.Write("HEAD-body"));
    EXPECT_TRUE(out.WriteAt(0, "head"));
    // Writing at offset 0 must not move the append position: this goes after the nine bytes
    // already there, not after the header.
    EXPECT_TRUE(out.Write("-tail"));
    EXPECT_TRUE(out.Close());
    EXPECT_EQ(Bytes(path), "head-body-tail");
    EXPECT_EQ(eng::WriteWholeFile(path, "whole"), "");
    EXPECT_EQ(Bytes(path), "whole");
}

TEST(FileOutput, AFileThatCannotBeWrittenWholeSaysWhichAndWhy) {
    struct Case {
        const char* path;
        const char* error;
    };
    const Case cases[] = {
        {"/dev/full", "cannot write /dev/full (No space left on device)"},
        {"/nonexistent-dir/x.bin", "cannot write /nonexistent-dir/x.bin (No such file or directory)"},
    };
    for (const Case& c : cases) {
        eng::FileOutput out(c.path);
        // A full device may accept a small write into a buffer and fail only when it is flushed,
        // so either call may report the failure.
        EXPECT_FALSE(out.Write("some bytes") && out.Close()) << c.path;
        EXPECT_EQ(out.error(), c.error);
        EXPECT_FALSE(out.Write("more")) << "nothing more after a failure";
        EXPECT_EQ(eng::WriteWholeFile(c.path, "bytes"), c.error);
    }
}

} // namespace
