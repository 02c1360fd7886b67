// The layers check on a small tree of its own: an engine module that names one header INTERNAL,
// and one more file that includes it from somewhere. The game and the apps may not name an
// internal header (the check fails and says which include, where); the engine, the tests and the
// benchmarks may; a listed header that is gone fails too.
#include "tests/common/CheckScript.h"
#include "tests/common/TestFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

namespace fs = std::filesystem;

const char* kModules = "# the engine's modules\n"
                       "mf_module(eng_physics engine/physics DEPS eng_core # the contacts\n"
                       "          INTERNAL SpatialHash.h)\n";

// A tree with the physics module, its public header (which uses the internal one) and `file`
// holding `text`, tracked by git as the check reads it.
mf::test::ProgramResult CheckTree(const mf::test::TestFolder& tree, const std::string& modules,
                                  const std::string& file, const std::string& text) {
    for (const char* dir :
         {"engine/physics", "game/run", "apps/desktop", "engine/input", "tests/physics", "bench"})
        fs::create_directories(tree.path() / dir);
    tree.Write("engine/CMakeLists.txt", modules);
    tree.Write("engine/physics/SpatialHash.h", "#pragma once\n");
    tree.Write("engine/physics/PhysicsSystem.h", "#pragma once\n#include \"engine/physics/SpatialHash.h\"\n");
    tree.Write("game/run/Mower.cpp", "#include \"engine/physics/PhysicsSystem.h\"\n");
    tree.Write(file, "// what it needs\n" + text);
    return mf::test::RunCheckScript("check-layers", tree.path());
}

TEST(CheckLayers, TheGameAndTheAppsIncludeNoEngineInternalWhileTheEngineTestsAndBenchmarksMay) {
    const std::string internal = "#include \"engine/physics/SpatialHash.h\"\n";
    struct Case {
        const char* file;
        const char* text;
        const char* problem; ///< "" when the tree passes
    };
    const Case cases[] = {
        {"game/run/Cut.cpp", "#include \"engine/physics/PhysicsSystem.h\"\n", ""},
        {"game/run/Cut.cpp", internal.c_str(),
         "game/run/Cut.cpp:2: includes engine/physics/SpatialHash.h: an internal header of engine/physics "
         "(INTERNAL in engine/CMakeLists.txt)"},
        {"apps/desktop/main.cpp", internal.c_str(),
         "apps/desktop/main.cpp:2: includes engine/physics/SpatialHash.h"},
        {"engine/input/Pick.cpp", internal.c_str(), ""},
        {"tests/physics/SpatialHashTest.cpp", internal.c_str(), ""},
        {"bench/ContactsBench.cpp", internal.c_str(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.text);
        mf::test::TestFolder tree("layers");
        const mf::test::ProgramResult r = CheckTree(tree, kModules, c.file, c.text);
        if (*c.problem == '\0') {
            EXPECT_EQ(r.status, 0) << r.out;
        } else {
            EXPECT_EQ(r.status, 1) << r.out;
            EXPECT_NE(r.out.find(c.problem), std::string::npos) << r.out;
        }
    }
}

TEST(CheckLayers, AHeaderListedAsInternalThatIsGoneIsAProblem) {
    mf::test::TestFolder tree("layers");
    const mf::test::ProgramResult r =
        CheckTree(tree, "mf_module(eng_physics engine/physics INTERNAL SpatialHash.h Broadphase.h)\n",
                  "game/run/Cut.cpp", "#include \"engine/physics/PhysicsSystem.h\"\n");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("engine/CMakeLists.txt: lists Broadphase.h as INTERNAL, which is no tracked header"),
              std::string::npos)
        << r.out;
}

} // namespace
