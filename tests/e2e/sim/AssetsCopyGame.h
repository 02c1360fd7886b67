// The designer's game played on a copy of the assets in a folder of the test's own, for tests
// that change the designer's files (tools writing them back, edits read again while running).
#pragma once

#include "engine/assets/JsonEdit.h"
#include "tests/common/FileBytes.h"
#include "tests/common/SourceTree.h"
#include "tests/common/TestFolder.h"
#include "tests/support/TestGame.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>

namespace sim::test {

/// The index of the entry of `list` (of a scene file) whose `key` is `name`.
inline std::size_t IndexNamed(const nlohmann::json& list, const char* key, const std::string& name) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].value(key, std::string()) == name) return i;
    ADD_FAILURE() << "no " << name;
    return 0;
}

inline void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

class AssetsCopyGame : public ::testing::Test, protected mf::test::TestGame {
protected:
    mf::test::TestFolder folder{"assets-copy"};
    std::filesystem::path assets = folder.path() / "assets";
    std::filesystem::path config = assets / "GameConfig.json";
    std::filesystem::path scene = assets / "scenes" / "Main.json";

    void SetUp() override {
        std::filesystem::copy(mf::test::SourceAssetsDir(), assets, std::filesystem::copy_options::recursive);
    }
    /// The game on the copy, one frame in.
    void Start() {
        game::SessionOptions options = Options();
        options.assets = assets;
        StartSession(options);
        Do("frames 1");
    }
    /// The path in the scene file of the lane path builder's fields, then `rest`.
    eng::JsonPath LanePathField(std::initializer_list<eng::JsonStep> rest) const {
        const nlohmann::json file = nlohmann::json::parse(mf::test::Bytes(scene));
        const std::size_t lanePath = IndexNamed(file["objects"], "name", "LanePath");
        const std::size_t builder =
            IndexNamed(file["objects"][lanePath]["components"], "type", "DoolTrackPathCtr");
        eng::JsonPath path{std::string("objects"), lanePath, std::string("components"), builder,
                           std::string("fields")};
        path.insert(path.end(), rest.begin(), rest.end());
        return path;
    }
    /// `file` with the value at `path` replaced by `value`, as a designer's save.
    static void Edit(const std::filesystem::path& file, const eng::JsonPath& path, const std::string& value) {
        WriteFile(file, eng::ReplaceJsonValue(mf::test::Bytes(file), path, value));
    }
};

} // namespace sim::test
