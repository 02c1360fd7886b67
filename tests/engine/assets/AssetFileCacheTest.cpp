// Asset stores that share a file cache read each file from the folder once and go on seeing
// those bytes when the file changes; a store without one reads the file as it is now.
#include "engine/assets/AssetFileCache.h"

#include "engine/assets/AssetStore.h"
#include "tests/common/TestFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

TEST(AssetFileCache, StoresThatShareItSeeTheFileAsFirstReadWhateverItHoldsLater) {
    const mf::test::TestFolder folder("asset-cache");
    folder.Write("GameConfig.json", R"({"earn": 8})");
    eng::AssetFileCache files;
    {
        eng::AssetStore first(folder.path(), &files);
        EXPECT_EQ(first.ReadJson("", "GameConfig")["earn"], 8);
        EXPECT_EQ(first.ReadJson("", "GameConfig")["earn"], 8);
    }
    folder.Write("GameConfig.json", R"({"earn": 16})"); // an edit between two runs of a batch
    eng::AssetStore second(folder.path(), &files);
    EXPECT_EQ(second.ReadJson("", "GameConfig")["earn"], 8);
    EXPECT_EQ(files.filesRead(), 1u);
    EXPECT_EQ(files.size(), 1u);
    EXPECT_EQ(eng::AssetStore(folder.path()).ReadJson("", "GameConfig")["earn"], 16)
        << "no cache: the file now";

    // A file that cannot be read is not kept: it fails every time, and is read once it exists.
    EXPECT_THROW(second.ReadJson("", "Missing"), eng::AssetError);
    EXPECT_THROW(second.ReadJson("", "Missing"), eng::AssetError);
    folder.Write("Missing.json", "{}");
    EXPECT_EQ(second.ReadJson("", "Missing"), nlohmann::json::object());
    EXPECT_EQ(files.filesRead(), 2u);
}

} // namespace
