// The simulator as a designer meets it: overrides checked against the store's keys, lines that
// act from the first one, errors in the designer's words with their line numbers, and a final
// state short enough to read.
#include "tests/common/TestFolder.h"
#include "tests/e2e/sim/RunSim.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace sim::test {
namespace {

using nlohmann::json;

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The last line that parses as a JSON object.
json LastState(const std::string& out) {
    std::istringstream lines(out);
    std::string line;
    // Stays null when no line starts with a brace; a lookup of a field with at() then throws, and
    // the test fails instead of comparing with nothing.
    json last;
    while (std::getline(lines, line))
        if (!line.empty() && line[0] == '{') last = json::parse(line);
    return last;
}

TEST(SimDesigner, AWrongOverrideIsRefusedWithTheStoresKeysAndKinds) {
    struct Case {
        const char* args;
        const char* expected;
    };
    // The wrong key, the wrong kind, the value out of range, the value that is no number and the
    // missing "=" each have their own wording. Keys differ by case: 'money' is unknown although
    // 'Money' exists.
    const Case cases[] = {
        {"--set-int money=1000",
         "'money' is not a key of the game's store (keys are case-sensitive: did you mean 'Money'?)"},
        {"--set-int Foo=3", "--set-int: 'Foo' is not a key of the game's store"},
        {"--set-float Money=3.5", "--set-float: 'Money' holds an integer: use --set-int"},
        {"--set-text Money=lots", "--set-text: 'Money' holds an integer: use --set-int"},
        {"--set-int daopian=9",
         "--set-int: daopian takes 0 to 4 (level of the blade (DaoPian), 0 to 4): 9 is outside it"},
        {"--set-int Money=-1",
         "--set-int: Money takes 0 to 2147483647 (the money balance): -1 is outside it"},
        {"--set-int Money=lots", "--set-int: 'lots' is not a 32-bit integer"},
        {"--set-int Money", "--set-int: expected KEY=VALUE, got 'Money'"},
    };
    for (const Case& c : cases) {
        // With --seconds 1 an accepted override would go on to play and print a state, which the
        // last check of the loop would notice.
        const Result r = RunSim(std::string(c.args) + " --seconds 1");
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_TRUE(Has(r.out, c.expected)) << c.args << "\n" << r.out;
        // Only the first four cases, a wrong key or a wrong kind, must also list the store's keys.
        // "KEY=VALUE" in the last case does not match, because the search minds upper and lower
        // case.
        if (Has(c.expected, "key") || Has(c.expected, "holds an")) {
            EXPECT_TRUE(Has(r.out, "daopian (integer)") && Has(r.out, "Money (integer)") &&
                        Has(r.out, "Haptic (integer)"))
                << r.out;
        }
        // Every state has a "frame" field, so output without one shows that the run was refused
        // before it began.
        EXPECT_FALSE(Has(r.out, "\"frame\"")) << "nothing ran: " << c.args;
    }
}

TEST(SimDesigner, HelpExplainsEveryOptionLineAndKey) {
    const Result r = RunSim("--help");
    ASSERT_EQ(r.status, 0);
    // Each part is looked for anywhere in the text, so the help may be laid out afresh as long as
    // the words stay. The two limits belong together: 86400 seconds at 60 frames a second are
    // 5184000 frames.
    for (const char* part : {"--assets",
                             "--save",
                             "--memory",
                             "--seed",
                             "--fps",
                             "--script",
                             "--seconds",
                             "--set-int",
                             "--set-float",
                             "--set-text",
                             "--lawn",
                             "--report",
                             "--log",
                             "--verbose",
                             "run S",
                             "frames N",
                             "tap",
                             "level PART LV",
                             "money N",
                             "buy",
                             "drag FROM TO",
                             "down X Y",
                             "move X Y",
                             "up X Y",
                             "fill-all LV",
                             "fill-line ROW PART",
                             "clear-3d",
                             "set-config",
                             "screenshot FILE.png",
                             "map FILE.png [SIZE]",
                             "map-lap FILE.png [SIZE]",
                             "state",
                             "settings",
                             "quit",
                             "slot index",
                             "lawn",
                             "trash",
                             "none",
                             "fractions of the screen",
                             "DaoPian or blade",
                             "YinQing or engine",
                             "plays forever",
                             "one state line a second",
                             "86400",
                             "5184000",
                             "Examples:",
                             "lunzi",
                             "buyTimes",
                             "state: money"})
        EXPECT_TRUE(Has(r.out, part)) << part;
}

TEST(SimDesigner, EveryLineActsOnTheStartedSceneFromTheFirstOne) {
    struct Case {
        const char* script;
        const char* pointer; ///< a field of the last state
        json expected;
    };
    const Case cases[] = {
        {"state", "/frame", 0},
        {"state", "/boost", false},
        {"state", "/workshopShown", true},
        {"state", "/buyShown", true},
        {"money 100000\nbuy\nbuy\nbuy\nstate", "/buyTimes", 4},
        {"money 100000\nbuy\nstate", "/slots/0/lv", 1},
        {"fill-all 1\nstate", "/slots/0/partType", "DaoPian"},
        {"level tyre 1\nstate", "/boost", true},
    };
    for (const Case& c : cases) {
        // The dash makes the simulator read the script from its standard input, which is the
        // second argument here.
        const Result r = RunSim("--script -", c.script);
        ASSERT_EQ(r.status, 0) << c.script << "\n" << r.out;
        // at() throws when the state lacks the field, so a renamed field fails the test rather
        // than comparing as null.
        EXPECT_EQ(LastState(r.out).at(json::json_pointer(c.pointer)), c.expected)
            << c.script << " " << c.pointer;
    }
}

TEST(SimDesigner, AScriptErrorSaysWhatIsWrongWithTheLineNumber) {
    struct Case {
        std::string script;
        const char* expected;
    };
    const Case cases[] = {
        {"run 1\nlevel DaoPian 9\n",
         "line 2: 'level': '9' is not a level of the mower's blade (DaoPian); levels are 0 to 4"},
        {"level engine -1\n", "line 1: 'level': '-1' is not a level of the mower's engine (YinQing)"},
        {"money 99999999999\n",
         "line 1: 'money': '99999999999' is above the largest amount of money, 2147483647"},
        {"money -99999999999\n", "line 1: 'money': '-99999999999' is below the smallest amount of money"},
        {"money -1\n", "line 1: 'money': '-1' is below the smallest amount of money, 0"},
        {"run 1e308\n",
         "line 1: 'run': '1e308' seconds is more than one line runs (86400, a day of game time)"},
        {"state\nrun 1e9\n", "line 2: 'run': '1e9' seconds is more than one line runs"},
        {"run -1\n", "line 1: 'run': seconds must not be negative"},
        {"frames 9999999999\n", "line 1: 'frames': '9999999999' frames is more than one line runs (5184000"},
        {"fill-all 5\n", "line 1: 'fill-all': '5' is not a level of a workshop part (levels are 1 to 4)"},
        {"fill-all -1\n", "line 1: 'fill-all': '-1' is not a level of a workshop part"},
        {"fill-all 0\n", "line 1: 'fill-all': '0' is not a level of a workshop part"},
        {"fill-line 3 DaoPian\n", "line 1: 'fill-line': '3' is not a row of the workshop (rows 0 to 2"},
        {"fill-line -1 DaoPian\n", "line 1: 'fill-line': rows are counted from 0"},
        {"fill-line 0 Wings\n", "line 1: 'Wings' is not a part type (DaoPian blade"},
        {"level tyre 1\nrun 0.1\ndrag 3 lawn\n", "line 3: 'drag': the workshop is hidden"},
        {"level tyre 1\nrun 0.1\ndrag 0 trash\n", "line 3: 'drag': the workshop is hidden"},
        {"drag 99 lawn\n", "line 1: 'drag': there is no slot '99' (the workshop has slots 0 to 14)"},
        {"drag lawn sky\n", "line 1: 'drag': no target 'sky' (a slot index, lawn, trash or none)"},
        {"down 2 0.5\n", "line 1: 'down': '2' is not a fraction of the screen from 0 to 1"},
        {"drag 0\n", "line 1: 'drag' takes 2 argument(s), got 1 (drag FROM TO)"},
        {"run 1\ncollect\n", "line 2: 'collect': no goal is finished: 'buy2' is at 0 of 2"},
        {"run " + std::string(100000, '7') + "x\n", "line 1: 'run': '77777"},
    };
    for (const Case& c : cases) {
        const Result r = RunSim("--script -", c.script);
        EXPECT_EQ(r.status, 2) << c.script;
        // Both texts are shortened in the failure message, as one of the scripts is 100000 digits
        // long.
        EXPECT_TRUE(Has(r.out, c.expected)) << c.script.substr(0, 80) << "\n" << r.out.substr(0, 400);
        // Only the script with the 100000 digits is this long. Its message must quote the start of
        // the token, '77777, and still stay under 400 bytes in all.
        if (c.script.size() > 1000) {
            EXPECT_LT(r.out.size(), 400u) << "a long token is cut short";
        }
    }
}

TEST(SimDesigner, SecondsPrintsAShortFinalStateAndTheWholeLogGoesToTheLogFile) {
    // The process number in the name keeps test runs that go on at the same time from writing to
    // one file.
    const std::filesystem::path log =
        std::filesystem::temp_directory_path() / ("mowforge-sim-log-" + std::to_string(::getpid()) + ".txt");
    const Result r = RunSim("--seconds 3600 --log " + log.string());
    ASSERT_EQ(r.status, 0) << r.out.substr(0, 400);
    EXPECT_LT(r.out.size(), 4096u) << "one line a person can read";
    // A single line break means that the state is the whole output, with no progress or log lines
    // around it; the parse below relies on that.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1);
    const json state = json::parse(r.out);
    // The turn line comes once with its count; the file holds every copy.
    std::string counted;
    for (const auto& line : state["log"])
        if (Has(line.get<std::string>(), "已经到达终点！")) counted = line.get<std::string>();
    ASSERT_FALSE(counted.empty()) << state["log"].dump();
    // The count stands after the text as "(x" and a number: with "(x120)" the search result plus 2
    // points at the 1, and stoi stops at the bracket. Without a count, npos plus 2 wraps round to
    // 1 and stoi throws on the text found there.
    const int count = std::stoi(counted.substr(counted.find("(x") + 2));
    // An hour of mowing must turn often enough for the count to matter; with one or two turns the
    // short state would prove little.
    EXPECT_GT(count, 100);
    std::ifstream file(log);
    std::string line;
    int inFile = 0;
    // The comparison is with the whole line, so the file must hold the bare text, with neither a
    // count nor a prefix, once for each time it was logged.
    while (std::getline(file, line))
        inFile += line == "已经到达终点！";
    EXPECT_EQ(inFile, count);
    std::filesystem::remove(log);

    // A minute is enough to log several lines. They are counted in the same output as the state,
    // so more than three line breaks cannot come from the state alone.
    const Result verbose = RunSim("--seconds 60 --verbose");
    ASSERT_EQ(verbose.status, 0);
    EXPECT_GT(std::count(verbose.out.begin(), verbose.out.end(), '\n'), 3) << "the log on stderr too";
}

// A file the run writes that cannot be written whole is an error naming it, with status 1: on a
// device that takes nothing (/dev/full, as a full disk), under a file size limit, in a folder
// that is not there. A log that cannot be written is a warning, and the run plays on.
TEST(SimDesigner, AFileThatCannotBeWrittenIsNoSuccess) {
    const mf::test::TestFolder folder("unwritable");
    const std::string big = (folder.path() / "big.wav").string();
    struct Case {
        std::string shell; ///< run first in the shell that starts the simulator
        std::string args;
        std::string input;
        int status;
        std::string expected;
    };
    // The system's own words for a full device, which /dev/full gives on each write although it
    // opens normally.
    const std::string full = "(No space left on device)";
    // A log that cannot be opened is refused with status 2, but one that opens and then fails, as
    // on /dev/full, costs only a warning and status 0. Reports, sounds and pictures end with
    // status 1 either way. Going over the file size limit raises a signal that by default ends the
    // process, so the message and status 1 also require the simulator to outlive it.
    const Case cases[] = {
        {"", "--seconds 1 --log /nonexistent-dir/x.log", "", 2, "--log: cannot write /nonexistent-dir/x.log"},
        {"", "--report /nonexistent-dir/x.svg --seconds 1", "", 1,
         "--report: cannot write /nonexistent-dir/x.svg"},
        {"", "--report /dev/full --seconds 1", "", 1, "--report: cannot write /dev/full " + full},
        {"", "--audio /dev/full --seconds 1", "", 1,
         "--audio: cannot write /dev/full " + full + "; the sound file is not whole"},
        {"", "--audio /nonexistent-dir/x.wav --seconds 1", "", 1,
         "--audio: cannot write /nonexistent-dir/x.wav"},
        // Ten seconds of sound are 882 KB; the limit lets 40 blocks be written.
        {"ulimit -f 40; ", "--audio " + big + " --seconds 10", "", 1,
         "--audio: cannot write " + big + " (File too large)"},
        {"", "--script -", "run 1\nscreenshot /dev/full\nstate\n", 1,
         "line 2: 'screenshot': screenshot: cannot write /dev/full " + full},
        {"", "--script -", "run 1\nmap /dev/full 64\nstate\n", 1,
         "line 2: 'map': cannot write /dev/full " + full},
        {"", "--script -", "map /nonexistent-dir/lawn.png\n", 1,
         "line 1: 'map': cannot write /nonexistent-dir/lawn.png"},
        {"", "--log /dev/full --seconds 30", "", 0,
         "mowforge-sim: warning: --log: cannot write /dev/full " + full + "; no more lines go there"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shell + c.args);
        // The exec puts the simulator in the shell's place: it inherits the limit set before it,
        // and its exit status is the one returned. The whole command stands in single quotes, so
        // no argument may contain one.
        const Result r =
            mf::test::RunProgram("bash -c '" + c.shell + "exec " + SimCommandLine(c.args) + "'", c.input);
        // Without a GL context a screenshot fails for another reason than the one expected, so the
        // case is passed over before its status is compared.
        if (Has(r.out, "no off-screen GL context")) continue; // no picture without one
        EXPECT_EQ(r.status, c.status) << r.out;
        EXPECT_TRUE(Has(r.out, c.expected)) << r.out;
        // A warning alone could also come from a run that stopped early; the time of 30 in the
        // final state shows that all the seconds were played.
        if (c.status == 0) {
            EXPECT_TRUE(Has(r.out, "\"time\":30")) << "played on to the end: " << r.out;
        }
    }
}

TEST(SimDesigner, ADamagedSaveFileIsSetAsideAndSaidSo) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("mowforge-sim-damaged-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
    // before the simulator opens the file.
    std::ofstream(dir / "settings.db") << "this is not a database, only some bytes of something else";
    // Zero seconds are enough, since the store is opened at the start whether or not any time is
    // played.
    const Result r = RunSim("--save " + (dir / "settings.db").string() + " --seconds 0");
    // The damage must not stop the run: it goes on with status 0, and the two warnings are the
    // only sign of it.
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(Has(r.out, "mowforge-sim: warning: settings store")) << r.out;
    EXPECT_TRUE(Has(r.out, "moved to")) << r.out;
    // Takes the folder with everything in it, as the run may leave more files there than the one
    // written above.
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace sim::test
