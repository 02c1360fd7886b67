// The set-up's version check as someone with an old tool meets it: each tool older than the
// build needs is named with the version found, where it is and what to do, and the check fails;
// tools recent enough pass without a word. The tools are stand-ins on a PATH of their own.
#include "tests/common/RunProgram.h"
#include "tests/common/SourceTree.h"
#include "tests/engine/settings/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using eng::testutil::TempDir;
using mf::test::ProgramResult;

// What each tool prints first for --version, by the name the check runs it as.
using Tools = std::map<std::string, std::string>;

const Tools kRecentEnough = {
    {"cmake", "cmake version 3.25.1"},
    {"node", "v18.20.4"},
    {"emcc", "emcc (Emscripten gcc/clang-like replacement + linker emulating GNU ld) 3.1.6 ()"},
};

Tools With(const std::string& name, const std::string& line) {
    Tools tools = kRecentEnough;
    tools[name] = line;
    return tools;
}

// Runs the check in `dir` with only the stand-ins and the few utilities it uses on PATH.
ProgramResult Check(const TempDir& dir, const Tools& tools, bool web = true) {
    for (const char* utility : {"head", "grep", "sort"})
        fs::create_symlink(fs::path("/usr/bin") / utility, dir.Path() / utility);
    for (const auto& [name, line] : tools) {
        eng::testutil::WriteBytes(dir.File(name), "#!/bin/sh\necho '" + line + "'\necho\necho more\n");
        fs::permissions(dir.File(name), fs::perms::owner_all);
    }
    const fs::path script = mf::test::SourceAssetsDir().parent_path() / "scripts/check-versions";
    return mf::test::RunProgram("env -i PATH=" + dir.Path().string() + (web ? " MOWFORGE_SETUP_WEB=1" : "") +
                                " /bin/bash " + script.string());
}

TEST(CheckVersions, ToolsRecentEnoughPassQuietly) {
    for (const Tools& tools :
         {kRecentEnough, With("cmake", "cmake version 3.22.0"), With("node", "v22.12.0"),
          With("cmake", "cmake version 4.0.0-rc1"), With("emcc", "emcc (…) 3.1.45 (0123abc)")}) {
        TempDir dir;
        const ProgramResult r = Check(dir, tools);
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(r.out, "");
    }
}

TEST(CheckVersions, AnOldToolIsNamedWithTheVersionFoundAndWhatToDo) {
    struct Case {
        std::string tool, line, said;
    };
    // Numbers compare as numbers: 3.9 is older than 3.22, and node 9 older than 18.
    const std::vector<Case> cases = {
        {"cmake", "cmake version 3.18.4", "CMake 3.18.4"},
        {"cmake", "cmake version 3.9.6", "CMake 3.9.6"},
        {"node", "v16.20.2", "Node.js 16.20.2"},
        {"node", "v9.11.2", "Node.js 9.11.2"},
        {"node", "v18.19.1", "Node.js 18.19.1"},
        {"emcc", "emcc (Emscripten gcc/clang-like replacement + linker emulating GNU ld) 2.0.12 ()",
         "emscripten 2.0.12"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const ProgramResult r = Check(dir, With(c.tool, c.line));
        EXPECT_EQ(r.status, 1) << c.line;
        const std::string where = " (" + dir.File(c.tool) + ") is too old";
        EXPECT_NE(r.out.find("setup: " + c.said + where), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("put a newer " + c.tool + " first on PATH"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << "only the old tool is named: " << r.out;
    }
}

TEST(CheckVersions, EveryOldToolIsNamedInOneRun) {
    Tools tools = With("cmake", "cmake version 3.16.3");
    tools["node"] = "v12.22.12";
    TempDir dir;
    const ProgramResult r = Check(dir, tools);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("CMake 3.16.3"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Node.js 12.22.12"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("emscripten"), std::string::npos) << r.out;
}

TEST(CheckVersions, AMissingOrUnreadableToolFails) {
    Tools tools = kRecentEnough;
    tools.erase("emcc");
    tools["node"] = "node, some version";
    TempDir dir;
    const ProgramResult r = Check(dir, tools);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("setup: no emcc on PATH"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("--version does not say which Node.js it is"), std::string::npos) << r.out;
}

TEST(CheckVersions, WithoutTheBrowserBuildOnlyCMakeCounts) {
    Tools tools = With("node", "v10.24.1");
    tools.erase("emcc");
    TempDir dir;
    const ProgramResult r = Check(dir, tools, /*web=*/false);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "");
}

} // namespace
