// The simulator's command line as outside tests use it: exit codes, error lines, state lines.
#include "tests/e2e/sim/RunSim.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace {

using sim::test::Result;
using sim::test::RunSim;

// The script comes in on standard input. Running, setting a level and the comment line print
// nothing, so the output is just two states and the settings.
TEST(SimCommandLine, AScriptPrintsOneStateLinePerStateCommand) {
    const Result r =
        RunSim("--script -", "run 1\nstate\n# a comment\nlevel DaoPian 1\nstate\nsettings\nquit\nstate\n");
    ASSERT_EQ(r.status, 0) << r.out;
    std::istringstream lines(r.out);
    std::string first, second, settings, extra;
    std::getline(lines, first);
    std::getline(lines, second);
    std::getline(lines, settings);
    // The script has one more state command after quit; a fourth line would mean that quit did not
    // end it.
    EXPECT_FALSE(std::getline(lines, extra)) << "nothing after quit";
    const auto a = nlohmann::json::parse(first), b = nlohmann::json::parse(second);
    // One second of play is 60 frames at the default rate.
    EXPECT_EQ(a["frame"], 60);
    EXPECT_EQ(b["levels"]["DaoPian"], 1);
    // The level command reaches the stored settings too, where the part goes by a lower-case key.
    EXPECT_EQ(nlohmann::json::parse(settings)["daopian"], 1);
}

TEST(SimCommandLine, ABadLineStopsWithItsNumberAndStatusTwo) {
    struct Case {
        const char* script;
        const char* expected;
    };
    // Lines count from 1. The first script opens with a good line, so its error has to say 2; the
    // others cover a wrong kind of value, a missing argument and an unknown part.
    const Case cases[] = {{"run 1\nfly 3\n", "line 2: unknown command 'fly'"},
                          {"frames x\n", "line 1: 'frames': 'x' is not an integer"},
                          {"run\n", "line 1: 'run' takes 1 argument(s), got 0"},
                          {"level Wings 2\n", "line 1: 'Wings' is not a part type"}};
    for (const Case& c : cases) {
        const Result r = RunSim("--script -", c.script);
        EXPECT_EQ(r.status, 2) << c.script;
        EXPECT_NE(r.out.find(c.expected), std::string::npos) << r.out;
    }
}

TEST(SimCommandLine, AMissingConfigurationStopsTheStartWithItsFileAndStatusOne) {
    // Nothing is ever put into this folder, so it can keep a fixed name and be there already.
    const std::filesystem::path empty = std::filesystem::temp_directory_path() / "mowforge-no-assets";
    std::filesystem::create_directories(empty);
    const Result r = RunSim("--assets " + empty.string() + " --seconds 1");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("GameConfig.json"), std::string::npos) << r.out;
    // Mistakes on the command line end with status 2, unlike the status 1 of bad assets above. The
    // last two options are fine in themselves but are given without --report.
    for (const char* args :
         {"--fps 0", "--lawn 0,5", "--lawn 5", "--lawn 5,20001", "--seeds 0 --report x.svg",
          "--seeds 2.5 --report x.svg", "--seeds 3", "--pacing --seconds 5"}) {
        const Result bad = RunSim(args);
        EXPECT_EQ(bad.status, 2) << args;
        // Each entry starts with the option at fault, so the text up to the first space is the
        // name the error must give: "--lawn 0,5" yields "--lawn".
        const std::string option = std::string(args).substr(0, std::string(args).find(' '));
        EXPECT_NE(bad.out.find(option + ":"), std::string::npos) << bad.out;
    }
}

TEST(SimCommandLine, StoredValuesGoInBeforeTheSceneLoads) {
    const Result r = RunSim("--set-int lunzi=4 --set-int Money=500 --seconds 0.5");
    ASSERT_EQ(r.status, 0) << r.out;
    // Skips whatever is printed before the state's opening brace.
    const auto s = nlohmann::json::parse(r.out.substr(r.out.find('{')));
    EXPECT_EQ(s["levels"]["LunTai"], 4);
    // LunTai was stored at level 4, the highest, so it is the one part no longer offered.
    EXPECT_EQ(s["buyable"], nlohmann::json({"DaoPian", "ZhiJia", "TuiJinQi", "YinQing"}));
    // At least 500 rather than exactly, because half a second of play may already earn something.
    EXPECT_GE(s["money"].get<int>(), 500);
}

TEST(SimCommandLine, TheBalanceReportOverSeedsPrintsALinePerSeedAndChartsThemAll) {
    // The process id keeps test runs going on at the same time from writing the same chart.
    const std::filesystem::path svg =
        std::filesystem::temp_directory_path() / ("mowforge-balance-" + std::to_string(::getpid()) + ".svg");
    const Result r = RunSim("--report " + svg.string() + " --seconds 40 --seeds 3");
    ASSERT_EQ(r.status, 0) << r.out;
    std::istringstream lines(r.out);
    std::string line;
    std::vector<nlohmann::json> seeds;
    // Every line has to be JSON: parse throws on anything else, which fails the test.
    while (std::getline(lines, line))
        seeds.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(seeds.size(), 3u) << r.out;
    std::vector<std::vector<double>> purchases;
    for (size_t i = 0; i < seeds.size(); ++i) {
        const auto& s = seeds[i];
        // Seeds are numbered from 1, the list from 0.
        EXPECT_EQ(s["seed"], i + 1);
        EXPECT_TRUE(s["allMaxAt"].is_null()) << "not every part at level 4 in 40 s";
        ASSERT_TRUE(s["purchases"].is_array());
        ASSERT_TRUE(s["merges"].is_array());
        EXPECT_FALSE(s["purchases"].empty()) << "the first part is bought within 40 s";
        for (const auto& t : s["purchases"])
            EXPECT_TRUE(t.get<double>() > 0 && t.get<double>() < 40) << t;
        purchases.push_back(s["purchases"].get<std::vector<double>>());
    }
    // Fails only when all three runs bought at the same times; two seeds that happen to agree are
    // allowed.
    EXPECT_FALSE(purchases[0] == purchases[1] && purchases[1] == purchases[2])
        << "each seed plays its own run";
    std::ifstream in(svg);
    const std::string chart((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The chart is in memory by now, so the file can go before the checks on it.
    std::filesystem::remove(svg);
    EXPECT_NE(chart.find("40 s of play, seeds 1-3"), std::string::npos) << "the title names the run";
    // The closing tag comes last in an SVG, so finding it shows the chart was written to its end.
    EXPECT_NE(chart.find("</svg>"), std::string::npos);
}

TEST(SimCommandLine, PacingEndsTheReportWithItsFiguresOverTheSeeds) {
    const std::filesystem::path svg =
        std::filesystem::temp_directory_path() / ("mowforge-pacing-" + std::to_string(::getpid()) + ".svg");
    const Result r = RunSim("--report " + svg.string() + " --seconds 30 --seeds 2 --pacing");
    // Removed before the first check, so a failed run leaves no chart behind.
    std::filesystem::remove(svg);
    ASSERT_EQ(r.status, 0) << r.out;
    std::istringstream lines(r.out);
    std::vector<nlohmann::json> out;
    for (std::string line; std::getline(lines, line);)
        out.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(out.size(), 3u) << "a line per seed, then the pacing";
    EXPECT_EQ(out[0]["seed"], 1);
    EXPECT_TRUE(out[0]["lawnsAt"].empty()) << "no lawn is done in 30 s";
    const nlohmann::json& pacing = out[2]["pacing"];
    EXPECT_EQ(pacing["seeds"], 2);
    // With no lawn finished there is no time to give, and the figure is null rather than 0.
    EXPECT_TRUE(pacing["firstLawn"].is_null());
    // The figures by seed must stand in the order of the seed lines and repeat their values: entry
    // 0 belongs to the first line, seed 1.
    for (int seed = 0; seed < 2; ++seed) {
        EXPECT_EQ(pacing["longestPurchaseWait30Min"]["bySeed"][seed], out[seed]["longestPurchaseWait30Min"]);
        EXPECT_EQ(pacing["longestGoalGap60Min"]["bySeed"][seed], out[seed]["longestGoalGap60Min"]);
    }
}

} // namespace

namespace {

TEST(SimCommandLine, StatsDrawEveryFrameAndShowTheirCostInTheState) {
    const Result plain = RunSim("--script -", "frames 2\nstate\n");
    ASSERT_EQ(plain.status, 0) << plain.out;
    // An absent entry reads as null here as well, so the state may leave it out.
    EXPECT_TRUE(nlohmann::json::parse(plain.out)["stats"].is_null()) << "nothing is drawn without --stats";

    const Result drawn = RunSim("--stats --script -", "frames 2\nstate\n");
    // Comes before the status check, because a machine that cannot draw off screen would otherwise
    // fail the test.
    if (drawn.out.find("no off-screen GL context") != std::string::npos) GTEST_SKIP() << drawn.out;
    ASSERT_EQ(drawn.status, 0) << drawn.out;
    const auto stats = nlohmann::json::parse(drawn.out)["stats"];
    for (const char* field : {"drawCalls", "triangles", "grassTufts", "grassDrawn", "bytesUploaded"})
        EXPECT_TRUE(stats[field].is_number()) << field << " in " << stats.dump();
    EXPECT_EQ(stats["grassTufts"], 3200) << "the default lawn, nothing cut yet";
    EXPECT_GT(stats["grassDrawn"].get<int>(), 0);
    EXPECT_LT(stats["grassDrawn"].get<int>(), 3200) << "tufts out of view are not drawn";
    // The state tells of the last frame only. That is why the script runs two: the first has to
    // send the tufts, the second can reuse them.
    EXPECT_EQ(stats["instanceBytesUploaded"], 0) << "the second frame, with nothing cut, sends no tuft";
}

} // namespace
