// A small world for the game-data tests: a runtime with a memory settings store, an assets folder
// in a temporary directory (with minimal material and texture loaders) and a scene loader; the
// game's singletons are dropped on both ends so no test sees another's state.
#pragma once

#include "engine/assets/AssetStore.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Runtime.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/settings/MemorySettingsStore.h"
#include "engine/ui/UiTypes.h"
#include "game/data/DataManager.h"
#include "game/data/DataTypes.h"
#include "game/data/GameConfig.h"
#include "game/data/SaveCtr.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>

namespace datatest {

namespace fs = std::filesystem;

inline void ClearSingletons() {
    game::DataManager::Clear();
    game::SaveCtr::Clear();
    game::GameConfig::Clear();
}

struct DataWorld {
    fs::path root =
        fs::temp_directory_path() / ("mowforge-data-" + std::to_string(::getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    eng::Runtime rt;
    eng::MemorySettingsStore store;
    eng::AssetStore assets{root};
    eng::SceneLoader loader{rt.scene(), assets};

    DataWorld() {
        ClearSingletons();
        fs::remove_all(root);
        for (const char* dir : {"templates", "materials", "textures"})
            fs::create_directories(root / dir);
        rt.SetService<eng::SettingsStore>(&store);
        rt.SetService<eng::AssetStore>(&assets);
        rt.SetService<eng::SceneLoader>(&loader);
        eng::RegisterUiTypes(rt.types());
        game::RegisterDataTypes(rt.types());
        // The render module brings no file loaders yet; these read just enough for the tests.
        assets.RegisterLoader(
            "materials", [](const nlohmann::json& data, const std::string&, eng::AssetStore&) {
                return std::make_shared<eng::Material>(data.value("shader", std::string("lit")));
            });
        assets.RegisterLoader("textures", [](const nlohmann::json&, const std::string&, eng::AssetStore&) {
            return std::make_shared<eng::Texture>();
        });
    }
    ~DataWorld() {
        ClearSingletons();
        fs::remove_all(root);
    }
    DataWorld(const DataWorld&) = delete;
    DataWorld& operator=(const DataWorld&) = delete;

    void Write(const std::string& rel, const std::string& text) const { std::ofstream(root / rel) << text; }
    void Write(const std::string& rel, const nlohmann::json& j) const { Write(rel, j.dump(2)); }
};

} // namespace datatest
