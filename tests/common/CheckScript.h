// Runs one of the repository's check scripts (scripts/check-*) on a tree of a test's own, as
// `scripts/check-NAME --root DIR` reads it: the tree's files are tracked by a fresh git
// repository first, since the checks read only tracked files.
#pragma once

#include "tests/common/RunProgram.h"
#include "tests/common/SourceTree.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace mf::test {

/// The status and output of `scripts/<script> --root <tree>` after `git add -A` in `tree`.
inline ProgramResult RunCheckScript(const std::string& script, const std::filesystem::path& tree) {
    const std::string dir = tree.string();
    const ProgramResult git = RunProgram("git -C '" + dir + "' init -q && git -C '" + dir + "' add -A");
    EXPECT_EQ(git.status, 0) << git.out;
    const std::filesystem::path path = SourceAssetsDir().parent_path() / "scripts" / script;
    return RunProgram("python3 '" + path.string() + "' --root '" + dir + "'");
}

} // namespace mf::test
