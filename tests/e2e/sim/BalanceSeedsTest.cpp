// The balance report over seeds plays one configuration: the batch reads the asset files once,
// so a file edited while it runs does not reach the seeds after the edit.
#include "apps/sim/BalanceReport.h"
#include "engine/assets/AssetFileCache.h"
#include "engine/settings/MemorySettingsStore.h"
#include "tests/common/SourceTree.h"
#include "tests/common/TestFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace sim::test {
namespace {

std::vector<std::string> SeedLines(const game::SessionOptions& options, int seeds) {
    std::vector<std::string> lines;
    for (const BalanceResult& r : PlayBalanceSeeds(options, 20.0, seeds))
        lines.push_back(BalanceSeedLine(r).dump());
    return lines;
}

TEST(SimBalanceSeeds, ABatchReadsEachAssetFileOnceAndAnEditMeanwhileDoesNotReachIt) {
    const mf::test::TestFolder folder("balance-seeds");
    const std::filesystem::path assets = folder.path() / "assets";
    std::filesystem::copy(mf::test::SourceAssetsDir(), assets, std::filesystem::copy_options::recursive);
    eng::MemorySettingsStore unused; // each seed plays on a store of its own
    game::SessionOptions options;
    options.assets = assets;
    options.settings = &unused;

    eng::AssetFileCache files;
    options.assetFiles = &files;
    const std::vector<std::string> before = SeedLines(options, 2);
    ASSERT_GT(files.size(), 3u) << "the configuration, the scene and its templates at least";
    EXPECT_EQ(files.filesRead(), files.size()) << "each file read once for both seeds";

    // The designer stops the earnings while the batch runs.
    nlohmann::json config;
    std::ifstream(assets / "GameConfig.json") >> config;
    for (auto& earning : config["earnConfig"]["data"])
        earning = 0;
    std::ofstream(assets / "GameConfig.json") << config.dump();

    const size_t read = files.filesRead();
    EXPECT_EQ(SeedLines(options, 2), before) << "the batch goes on with what it read";
    EXPECT_EQ(files.filesRead(), read);

    options.assetFiles = nullptr; // a new batch reads the edit
    EXPECT_NE(SeedLines(options, 2), before);
}

} // namespace
} // namespace sim::test
