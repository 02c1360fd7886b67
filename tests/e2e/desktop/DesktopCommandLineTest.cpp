// The desktop game's command line as a new player meets it: each wrong option refused with a
// message that says what to type, and a screenshot that never touches the player's own store.
#include "tests/common/RunProgram.h"
#include "tests/common/SourceTree.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;
using mf::test::ProgramResult;

std::string Bin(const char* program) {
    return (mf::test::BuildDir() / program).string();
}

ProgramResult RunGame(const std::string& args, const std::string& env = "") {
    return mf::test::RunProgram(env + " " + Bin("apps/desktop/mowforge") + " --assets " +
                                mf::test::SourceAssetsDir().string() + " " + args);
}

std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file of a folder with its bytes: the store with its -wal and -shm companions.
std::map<std::string, std::string> Folder(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir))
        files[e.path().filename().string()] = Bytes(e.path());
    return files;
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(DesktopCommandLine, EachWrongOptionIsRefusedWithWhatToType) {
    struct Case {
        const char* args;
        const char* expected;
    };
    const Case cases[] = {
        {"--frames abc --screenshot a.png", "--frames: 'abc' is not a number of frames from 1 to 100000"},
        {"--frames 0 --screenshot a.png", "--frames: '0' is not a number of frames from 1 to 100000"},
        {"--frames 10", "--frames: only with --screenshot FILE.png (the window plays until Esc)"},
        {"--screenshot x.jpg",
         "--screenshot: 'x.jpg' does not end in .png; pictures are written as PNG only"},
        {"--screenshot", "--screenshot: needs a file name ending in .png"},
        {"--size 10x10", "--size: '10' is not a width in pixels from 16 to 8192"},
        {"--size 540", "--size: '540' is not WxH, e.g. 540x1170"},
        {"--size 540xtall", "--size: 'tall' is not a height in pixels from 16 to 8192"},
        {"--save a.db --memory", "--save and --memory: choose one of them"},
        {"--assets /nonexistent-mowforge-assets", "--assets: '/nonexistent-mowforge-assets' is not a folder"},
        {"--save", "--save: needs a file name"},
        {"--lawn 250", "--lawn: expected X,Z"},
        {"--lawn 0,5", "--lawn: sizes must be above 0 and at most 10000"},
        {"--lawn big,5", "--lawn: 'big' is not a number"},
        {"--fullscreen", "unknown option '--fullscreen'"},
        {"play", "'play' is not an option"},
    };
    for (const Case& c : cases) {
        const ProgramResult r = RunGame(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_TRUE(Has(r.out, "mowforge: " + std::string(c.expected))) << c.args << "\n" << r.out;
        EXPECT_TRUE(Has(r.out, "--help")) << "points to the help: " << c.args;
    }
}

TEST(DesktopCommandLine, HelpNamesEveryOptionAndTheKeys) {
    const ProgramResult r = RunGame("--help");
    ASSERT_EQ(r.status, 0);
    for (const char* part :
         {"--assets", "--save", "--memory", "--size", "--stats", "--lawn", "--screenshot", "--frames",
          "--verbose", "--help", "Esc", "mouse", "status 3", ".local/share/mowforge/settings.db",
          ".local/state/mowforge", "in memory unless --save"})
        EXPECT_TRUE(Has(r.out, part)) << part;
}

TEST(DesktopCommandLine, AScreenshotLeavesThePlayersStoreByteIdenticalAndLogsToTheStateFolder) {
    const fs::path home = fs::temp_directory_path() / ("mowforge-desktop-" + std::to_string(::getpid()));
    fs::remove_all(home);
    const fs::path store = home / "data" / "mowforge" / "settings.db";
    fs::create_directories(store.parent_path());
    // A player's save with money and a level, as the game leaves it.
    const std::string sim =
        Bin("apps/sim/mowforge-sim") + " --assets " + mf::test::SourceAssetsDir().string();
    ASSERT_EQ(mf::test::RunProgram(sim + " --save " + store.string() +
                                   " --set-int Money=4985607 --set-int daopian=2 "
                                   "--seconds 1")
                  .status,
              0);
    const auto before = Folder(store.parent_path());
    ASSERT_FALSE(before.at("settings.db").empty());

    const fs::path png = home / "shot.png";
    const std::string env =
        "XDG_DATA_HOME=" + (home / "data").string() + " XDG_STATE_HOME=" + (home / "state").string();
    const ProgramResult r = RunGame("--screenshot " + png.string() + " --frames 30", env);
    if (Has(r.out, "no off-screen GL context")) GTEST_SKIP() << r.out;
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(Folder(store.parent_path()) == before) << "the player's store is untouched";
    EXPECT_EQ(Bytes(png).substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_TRUE(fs::exists(home / "state" / "mowforge" / "mowforge.log"));
    EXPECT_FALSE(Has(r.out, "randorm")) << "information lines stay in the log file: " << r.out;
    fs::remove_all(home);
}

TEST(DesktopCommandLine, StatsOfAPictureOnALargerLawnCountTheTuftsDrawnAndTheBytesSent) {
    const fs::path png = fs::temp_directory_path() / ("mowforge-lawn-" + std::to_string(::getpid()) + ".png");
    const ProgramResult r = RunGame("--lawn 40,40 --stats --screenshot " + png.string() + " --frames 2");
    fs::remove(png);
    if (Has(r.out, "no off-screen GL context")) GTEST_SKIP() << r.out;
    ASSERT_EQ(r.status, 0) << r.out;
    // 160 × 160 tufts on the lawn, a small part of them in view.
    EXPECT_TRUE(Has(r.out, " drawn of 25600 in 1 batch(es), uploaded ")) << r.out;
    EXPECT_TRUE(Has(r.out, "draw calls ")) << r.out;
}

TEST(DesktopCommandLine, ASecondCopyOnAStoreInUseStopsWithStatusThreeAndAStoreThatCannotBeOpenedDoesNot) {
    const fs::path home = fs::temp_directory_path() / ("mowforge-desktop-lock-" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home);
    const fs::path store = home / "settings.db";
    // A running copy: the simulator on the same file, waiting for its script.
    const std::string sim = Bin("apps/sim/mowforge-sim") + " --assets " +
                            mf::test::SourceAssetsDir().string() + " --save " + store.string() +
                            " --script - > /dev/null 2>&1";
    FILE* running = ::popen(sim.c_str(), "w");
    ASSERT_NE(running, nullptr);
    std::fputs("state\n", running);
    std::fflush(running);
    ProgramResult second;
    for (int i = 0; i < 100; ++i) { // until the running copy has its lock
        second = RunGame("--save " + store.string() + " --screenshot " + (home / "x.png").string() +
                         " --frames 1");
        if (second.status == 3) break;
    }
    EXPECT_EQ(second.status, 3) << second.out;
    EXPECT_TRUE(Has(second.out, store.string() + " is in use by another copy of mowforge")) << second.out;
    std::fputs("quit\n", running);
    EXPECT_EQ(WEXITSTATUS(::pclose(running)), 0);

    std::ofstream(home / "plain") << "x";
    const ProgramResult r = RunGame("--save " + (home / "plain" / "settings.db").string() + " --screenshot " +
                                    (home / "y.png").string() + " --frames 2");
    if (Has(r.out, "no off-screen GL context")) GTEST_SKIP() << r.out;
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(Has(r.out, "mowforge: Progress is not being saved: the save folder " +
                               (home / "plain").string() + " cannot be made (Not a directory)"))
        << r.out;
    EXPECT_TRUE(fs::exists(home / "y.png")) << "the game played on";
    fs::remove_all(home);
}

} // namespace
