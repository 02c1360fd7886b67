// The check that the game keeps no run state in statics, on a small tree of its own: one game
// file holding the line under test. Constants and functions pass; a variable that can change
// fails, named with its place.
#include "tests/common/CheckScript.h"
#include "tests/common/TestFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

namespace fs = std::filesystem;

mf::test::ProgramResult CheckTree(const mf::test::TestFolder& tree, const std::string& file,
                                  const std::string& text) {
    fs::create_directories((tree.path() / file).parent_path());
    tree.Write(file, "// what it keeps\n" + text + "\n");
    return mf::test::RunCheckScript("check-statics", tree.path());
}

TEST(CheckStatics, AStaticVariableOfTheGameMustBeAConstant) {
    struct Case {
        const char* file;
        const char* text;
        const char* variable; ///< the one named as a problem; "" when the tree passes
    };
    const Case cases[] = {
        {"game/run/Pool.h", "    static inline std::map<std::string, int> dict;", "dict"},
        {"game/run/Pool.cpp", "    static std::unique_ptr<Builder> builder = std::make_unique<Builder>(50);",
         "builder"},
        {"game/run/Pool.h", "    static inline const Store* _store = nullptr; // the pointer changes",
         "_store"},
        {"game/run/Pool.h", "    static int counts[5];", "counts"},
        {"game/run/Pool.h", "thread_local int depth = 0;", "depth"},
        {"game/run/Pool.h", "    static inline const eng::Vec3 pushPos{0.0f, -1000.0f, 0.0f};", ""},
        {"game/run/Pool.h", "    static constexpr std::string_view kKey = \"Haptic\";", ""},
        {"game/run/Pool.h", "    static const char* const kName;", ""},
        {"game/run/Pool.h", "    static const std::vector<std::string_view> names{1, 2};", ""},
        {"game/run/Pool.h", "    static T* Instance() { return Find(); }", ""},
        {"game/run/Pool.h", "    static void Push(eng::Object* projectile);", ""},
        {"game/run/Pool.h", "    static_assert(sizeof(int) == 4); // static int x;", ""},
        {"engine/core/Pool.h", "    static int engineKeepsItsOwn;", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.text);
        mf::test::TestFolder tree("statics");
        const mf::test::ProgramResult r = CheckTree(tree, c.file, c.text);
        if (*c.variable == '\0') {
            EXPECT_EQ(r.status, 0) << r.out;
        } else {
            EXPECT_EQ(r.status, 1) << r.out;
            EXPECT_NE(
                r.out.find(std::string(c.file) + ":2: static variable " + c.variable + " is not a constant"),
                std::string::npos)
                << r.out;
        }
    }
}

} // namespace
