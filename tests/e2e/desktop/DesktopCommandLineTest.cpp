// The desktop game's command line as a new player meets it: each wrong option refused with a
// message that says what to type, a screenshot that never touches the player's own store, and a
// start that fails shown on the error screen.
#include "engine/settings/SqliteSettingsStore.h"
#include "tests/common/FileBytes.h"
#include "tests/common/PngPicture.h"
#include "tests/common/RunProgram.h"
#include "tests/common/SourceTree.h"
#include "tests/common/TestFolder.h"

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using mf::test::ProgramResult;

// `program` is relative to the build folder, e.g. "apps/sim/mowforge-sim". The result is pasted
// into command lines as text.
std::string Bin(const char* program) {
    return (mf::test::BuildDir() / program).string();
}

// `env` goes in front of the program as NAME=value words, so it applies to this one run. `args`
// comes last on the line: a case that ends in a bare "--save" or "--screenshot" really has no
// value after it, and an "--assets" in `args` follows the one given here.
ProgramResult RunGame(const std::string& args, const std::string& env = "") {
    return mf::test::RunProgram(env + " " + Bin("apps/desktop/mowforge") + " --assets " +
                                mf::test::SourceAssetsDir().string() + " " + args);
}

using mf::test::Bytes;
using mf::test::Folder;

// Plain substring search, case-sensitive, with no pattern characters.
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
        {"--language xx", "--language: 'xx' is not a language the game speaks; use en, es, fr, de or pt"},
        {"--language DE", "--language: 'DE' is not a language the game speaks; use en, es, fr, de or pt"},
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
    for (const char* part : {"--assets",
                             "--save",
                             "--memory",
                             "--size",
                             "--stats",
                             "--lawn",
                             "--screenshot",
                             "--frames",
                             "--verbose",
                             "--designer",
                             "--language",
                             "LC_ALL",
                             "--help",
                             "Esc",
                             "D shows or hides",
                             "mouse",
                             "status 3",
                             ".local/share/mowforge/settings.db",
                             ".local/state/mowforge",
                             "in memory unless --save"})
        EXPECT_TRUE(Has(r.out, part)) << part;
}

TEST(DesktopCommandLine, AScreenshotLeavesThePlayersStoreByteIdenticalAndLogsToTheStateFolder) {
    const fs::path home = fs::temp_directory_path() / ("mowforge-desktop-" + std::to_string(::getpid()));
    // Process numbers are reused, so a folder left by an earlier run may carry the same name.
    fs::remove_all(home);
    const fs::path store = home / "data" / "mowforge" / "settings.db";
    fs::create_directories(store.parent_path());
    // A player's save with money and a level, as the game leaves it.
    const std::string sim =
        Bin("apps/sim/mowforge-sim") + " --assets " + mf::test::SourceAssetsDir().string();
    // The simulator writes the store and has ended before the snapshot below is taken. If it
    // failed there would be nothing worth comparing, hence the ASSERT.
    ASSERT_EQ(mf::test::RunProgram(sim + " --save " + store.string() +
                                   " --set-int Money=4985607 --set-int daopian=2 "
                                   "--seconds 1")
                  .status,
              0);
    // Keyed by file name, so a companion file that appears, vanishes or changes during the
    // screenshot run makes the two maps differ, just as a changed settings.db does.
    const auto before = Folder(store.parent_path());
    ASSERT_FALSE(before.at("settings.db").empty());

    const fs::path png = home / "shot.png";
    const std::string env =
        "XDG_DATA_HOME=" + (home / "data").string() + " XDG_STATE_HOME=" + (home / "state").string();
    // No --save is given: the store made above lies where XDG_DATA_HOME leads the game by default,
    // so a run that opened the player's store would open this one.
    const ProgramResult r = RunGame("--screenshot " + png.string() + " --frames 30", env);
    // Checked before the status, because a machine without a GL context cannot produce the picture
    // and should skip, not fail.
    if (Has(r.out, "no off-screen GL context")) GTEST_SKIP() << r.out;
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(Folder(store.parent_path()) == before) << "the player's store is untouched";
    // The eight-byte PNG signature. If no picture was written, Bytes is empty and substr(0, 8)
    // gives an empty string, so the check fails without throwing.
    EXPECT_EQ(Bytes(png).substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_TRUE(fs::exists(home / "state" / "mowforge" / "mowforge.log"));
    EXPECT_FALSE(Has(r.out, "randorm")) << "information lines stay in the log file: " << r.out;
    fs::remove_all(home);
}

TEST(DesktopCommandLine, StatsOfAPictureOnALargerLawnCountTheTuftsDrawnAndTheBytesSent) {
    const fs::path png = fs::temp_directory_path() / ("mowforge-lawn-" + std::to_string(::getpid()) + ".png");
    // With tufts 0.25 apart, 40 / 0.25 = 160 stand along each side, and 160 × 160 = 25600 is the
    // total expected below.
    const ProgramResult r = RunGame("--lawn 40,40 --stats --screenshot " + png.string() + " --frames 2");
    // The output alone is tested, so the picture can go at once. Removing a file that was never
    // written is no error.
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
                            " --script - > " + (home / "sim.out").string() + " 2>&1";
    // A first copy that ends early must fail this test, not end it with SIGPIPE.
    const auto previousPipeHandler = std::signal(SIGPIPE, SIG_IGN);
    FILE* running = ::popen(sim.c_str(), "w");
    ASSERT_NE(running, nullptr);
    std::fputs("state\n", running);
    std::fflush(running);
    // The second copy starts once the first has answered its state line, so holds the store:
    // started earlier, it could take the store itself and turn the first copy away.
    ASSERT_TRUE(mf::test::HasLineWithin(home / "sim.out", std::chrono::seconds(60)))
        << Bytes(home / "sim.out");
    // The log of the copy that plays (the same account's), which a copy turned away must not empty.
    const fs::path log = home / "state" / "mowforge" / "mowforge.log";
    fs::create_directories(log.parent_path());
    std::ofstream(log) << "the running copy's lines\n";
    const ProgramResult second =
        RunGame("--save " + store.string() + " --screenshot " + (home / "x.png").string() + " --frames 1",
                "XDG_STATE_HOME=" + (home / "state").string());
    EXPECT_EQ(second.status, 3) << second.out;
    EXPECT_TRUE(Has(second.out, store.string() + " is in use by another copy of mowforge")) << second.out;
    EXPECT_EQ(Bytes(log), "the running copy's lines\n") << "the log was not opened";
    std::fputs("quit\n", running);
    EXPECT_EQ(WEXITSTATUS(::pclose(running)), 0) << Bytes(home / "sim.out");
    std::signal(SIGPIPE, previousPipeHandler);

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

TEST(DesktopCommandLine, WarningsAndErrorsReachTheTerminalAndTheLogFileInformationOnlyTheLog) {
    const fs::path home = fs::temp_directory_path() / ("mowforge-desktop-warn-" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home);
    const fs::path store = home / "settings.db";
    {
        // A level of another kind and a broken grid: mended at the start with a warning and an error.
        const auto saved = eng::SqliteSettingsStore::Open(store.string());
        saved->SetText("lunzi", "abc");
        saved->SetText("workshopGrid", "broken");
    }
    const ProgramResult r =
        RunGame("--save " + store.string() + " --screenshot " + (home / "s.png").string() + " --frames 2",
                "XDG_STATE_HOME=" + (home / "state").string());
    if (Has(r.out, "no off-screen GL context")) GTEST_SKIP() << r.out;
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string warning = "warning: settings: \"lunzi\" held the text \"abc\" (it is not an integer; "
                                "kept as \"lunzi:unreadable\"), "
                                "using 0";
    const std::string error = "error: settings: the saved workshop grid cannot be read";
    EXPECT_TRUE(Has(r.out, warning)) << r.out;
    EXPECT_TRUE(Has(r.out, error)) << r.out;
    const std::string log = Bytes(home / "state" / "mowforge" / "mowforge.log");
    EXPECT_TRUE(Has(log, warning)) << log;
    EXPECT_TRUE(Has(log, error)) << log;
    EXPECT_FALSE(Has(r.out, "randorm")) << "information lines stay in the log file";
    fs::remove_all(home);
}

using Picture = mf::test::PngPicture;

TEST(DesktopCommandLine, AWideWindowsPictureShowsTheGameInACentredColumnAsTallAsTheWindow) {
    const fs::path png = fs::temp_directory_path() / ("mowforge-wide-" + std::to_string(::getpid()) + ".png");
    const ProgramResult r = RunGame("--size 1600x900 --screenshot " + png.string() + " --frames 2");
    if (Has(r.out, "no off-screen GL context")) GTEST_SKIP() << r.out;
    ASSERT_EQ(r.status, 0) << r.out;
    // The pixels are copied into memory here, so the file can be removed before the checks.
    const Picture shot(png);
    fs::remove(png);
    // The size must be right before columnOf indexes up to x = 1599.
    ASSERT_EQ(shot.width, 1600);
    ASSERT_EQ(shot.height, 900);
    // A 3:4 column of 675 pixels from x = 462, the dark green bars beside it.
    const auto bar = [](int r, int g, int b) { return r == 29 && g == 58 && b == 27; };
    // Counts the pixels of column x that have exactly the bar colour: the full height means all
    // bar, 0 means none.
    const auto columnOf = [&](int x) {
        int n = 0;
        for (int y = 0; y < shot.height; ++y) {
            const size_t i = (static_cast<size_t>(y) * shot.width + x) * 4;
            n += bar(shot.rgba[i], shot.rgba[i + 1], shot.rgba[i + 2]) ? 1 : 0;
        }
        return n;
    };
    // 900 × 3/4 = 675, and (1600 - 675) / 2 = 462.5 is rounded down to 462, so the game covers 462
    // to 1136. Testing 461 and 1137 here, and 462 and 1136 below, catches a column that is one
    // pixel off.
    for (int x : {0, 300, 461, 1137, 1599})
        EXPECT_EQ(columnOf(x), shot.height) << "x = " << x << " is bar from top to bottom";
    for (int x : {462, 800, 1136})
        EXPECT_EQ(columnOf(x), 0) << "x = " << x << " is the game";
}

// A picture that cannot be written whole is an error naming it, with status 1: on a device
// that takes nothing (as a full disk) and past a file size limit, whose signal no longer ends
// the game.
TEST(DesktopCommandLine, APictureThatCannotBeWrittenWholeIsAnErrorNamingItWithStatusOne) {
    const mf::test::TestFolder folder("desktop-unwritable");
    const std::string big = (folder.path() / "big.png").string();
    const std::string full = (folder.path() / "full.png").string(); // a picture's name for /dev/full
    fs::create_symlink("/dev/full", full);
    struct Case {
        std::string shell, png, expected;
    };
    const Case cases[] = {
        {"", full, "cannot write " + full + " (No space left on device)"},
        {"ulimit -f 40; ", big, "cannot write " + big + " (File too large)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.png);
        const ProgramResult r = mf::test::RunProgram(
            "bash -c '" + c.shell + "XDG_STATE_HOME=" + folder.path().string() + " exec " +
            Bin("apps/desktop/mowforge") + " --assets " + mf::test::SourceAssetsDir().string() +
            " --screenshot " + c.png + " --frames 2'");
        if (Has(r.out, "no off-screen GL context")) GTEST_SKIP() << r.out;
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_TRUE(Has(r.out, "mowforge: screenshot: " + c.expected)) << r.out;
    }
}

// A log that stops taking lines (here the device that takes nothing) is a warning, once, and the
// game goes on: the picture is taken, status 0.
TEST(DesktopCommandLine, ALogThatCannotBeWrittenIsAWarningAndTheGameGoesOn) {
    const mf::test::TestFolder folder("desktop-log-full");
    fs::create_directories(folder.path() / "mowforge");
    const fs::path log = folder.path() / "mowforge" / "mowforge.log";
    fs::create_symlink("/dev/full", log);
    const fs::path png = folder.path() / "shot.png";
    // Enough frames for the mower's first turns, each a line of the log.
    const ProgramResult r = RunGame("--screenshot " + png.string() + " --frames 1500",
                                    "XDG_STATE_HOME=" + folder.path().string());
    if (Has(r.out, "no off-screen GL context")) GTEST_SKIP() << r.out;
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(Has(r.out, "mowforge: warning: cannot write " + log.string() + " (No space left on device)"))
        << r.out;
    EXPECT_EQ(Bytes(png).substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
}

// A lawn too big for the memory the game may take fails its start, and the error screen's
// picture is then drawn with what is left: when even that runs out the picture is not written,
// said so, and the status is still 1 (the PNG encoder used to write past its buffers and end the
// game with a corrupted heap). A start that leaves the GL driver too little room does not enter
// it (the software driver crashed or hung once out of memory). The limit does not fit a
// sanitizer's own reservations.
TEST(DesktopCommandLine, AStartOutOfMemoryEndsWithStatusOneWhateverThePictureCanStillGet) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "runs only without a sanitizer";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    GTEST_SKIP() << "runs only without a sanitizer";
#endif
#endif
    struct Case {
        const char* lawn;
        const char* limitKb;
        const char* expected;
    };
    const Case cases[] = {
        // The lawn takes it all, or starts with nearly nothing left for the error screen.
        {"--lawn 500,500", "921600", "mowforge: "},
        // The default lawn starts, but the GL driver would not: it crashed once it ran out.
        {"", "409600", "mowforge: no picture: not enough memory left to draw: "},
    };
    const mf::test::TestFolder folder("desktop-oom");
    for (const Case& c : cases) {
        for (int run = 0; run < 4; ++run) {
            const ProgramResult r = mf::test::RunProgram(
                "bash -c 'ulimit -v " + std::string(c.limitKb) +
                "; XDG_STATE_HOME=" + folder.path().string() + " exec " + Bin("apps/desktop/mowforge") +
                " --assets " + mf::test::SourceAssetsDir().string() + " " + c.lawn + " --screenshot " +
                (folder.path() / "shot.png").string() + "'");
            EXPECT_EQ(r.status, 1) << c.limitKb << " KB, run " << run << ":\n" << r.out;
            EXPECT_TRUE(Has(r.out, c.expected)) << r.out;
        }
    }
}

TEST(DesktopCommandLine, AStartThatFailsIsSaidAndDrawnAsTheErrorScreenWithStatusOne) {
    struct Case {
        const char* name;
        const char* file; ///< written over in a copy of the assets (none: the assets as they are)
        const char* text;
        const char* args;
        const char* expected;
    };
    // The first two cases cut a JSON file short. The third keeps the assets and asks for too much:
    // 10000 / 0.25 = 40000 tufts a side, 1.6 billion in all.
    const Case cases[] = {
        {"config", "GameConfig.json", "{\"grassConfig\": 3", "--size 1080x2340",
         "GameConfig.json: grassConfig: malformed JSON"},
        {"scene", "scenes/Main.json", "{\"objects\": [{\"name\": \"Lawn\"", "--size 360x640",
         "scenes/Main.json: objects[0]"},
        {"lawn", nullptr, nullptr, "--size 360x640 --lawn 10000,10000",
         "lawn 10000,10000: offset: 0.25 over a grassArea of 10000 x 10000 gives 1,600,000,000 tufts, more "
         "than the 4,000,000 a lawn may hold"},
    };
    const fs::path home = fs::temp_directory_path() / ("mowforge-desktop-fail-" + std::to_string(::getpid()));
    for (const Case& c : cases) {
        // Starting afresh for each case keeps the last case's shot.png from passing as this one's,
        // and its broken file from spoiling the next.
        fs::remove_all(home);
        fs::create_directories(home);
        fs::path assets = mf::test::SourceAssetsDir();
        if (c.file) {
            assets = home / "assets";
            // Only the copy is broken; the source tree's assets stay as they are.
            fs::copy(mf::test::SourceAssetsDir(), assets, fs::copy_options::recursive);
            std::ofstream(assets / c.file, std::ios::trunc) << c.text;
        }
        const fs::path png = home / "shot.png";
        // Built by hand because RunGame names the source tree's assets.
        const ProgramResult r =
            mf::test::RunProgram(Bin("apps/desktop/mowforge") + " --assets " + assets.string() +
                                 " --screenshot " + png.string() + " " + c.args);
        if (Has(r.out, "no off-screen GL context")) GTEST_SKIP() << r.out;
        EXPECT_EQ(r.status, 1) << c.name << "\n" << r.out;
        EXPECT_TRUE(Has(r.out, "mowforge: ")) << c.name;
        EXPECT_TRUE(Has(r.out, c.expected)) << c.name << "\n" << r.out;

        const Picture shot(png);
        // The counts below index into the pixels, so an unreadable picture must end the test here.
        ASSERT_FALSE(shot.rgba.empty()) << c.name << ": the error screen is the picture";
        const int h = shot.height;
        // The three colour tests cannot overlap: white needs blue above 170, the title blue below
        // 150, and dark every channel below 48.
        const auto dark = [](int r, int g, int b) { return r < 48 && g < 48 && b < 48; };
        const auto white = [](int r, int g, int b) { return r > 170 && g > 170 && b > 170; };
        const auto title = [](int r, int g, int b) { return r > 170 && g > 90 && g < 200 && b < 150; };
        // The limits scale with the picture. At 360x640, of 230400 pixels, more than 184320 must
        // be dark, more than 115 title-coloured in rows 0 to 127, and more than 460 white in rows
        // 64 to 319.
        EXPECT_GT(shot.Count(0, h, dark), shot.width * h * 8 / 10) << c.name << ": a dark screen";
        EXPECT_GT(shot.Count(0, h / 5, title), shot.width * h / 2000) << c.name << ": the title at the top";
        EXPECT_GT(shot.Count(h / 10, h / 2, white), shot.width * h / 500)
            << c.name << ": the message below it";
    }
    fs::remove_all(home);
}

} // namespace
