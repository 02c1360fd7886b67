// A small world for the game-data tests: a runtime with a memory settings store, an assets folder
// of the test's own (with minimal material and texture loaders) and a scene loader. The game's
// singletons live in the runtime, so no test sees another's state.
#pragma once

#include "engine/assets/AssetStore.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Runtime.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/settings/MemorySettingsStore.h"
#include "engine/ui/UiTypes.h"
#include "game/data/DataTypes.h"
#include "tests/common/TestFolder.h"

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace datatest {

namespace fs = std::filesystem;

struct DataWorld {
    mf::test::TestFolder folder{"data"};
    const fs::path& root = folder.path();
    eng::MemorySettingsStore store; // before the runtime: the scene is gone before its store
    eng::Runtime rt;
    eng::AssetStore assets{root};
    eng::SceneLoader loader{rt.scene(), assets};

    DataWorld() {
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
    DataWorld(const DataWorld&) = delete;
    DataWorld& operator=(const DataWorld&) = delete;

    void Write(const std::string& rel, const std::string& text) const { folder.Write(rel, text); }
    void Write(const std::string& rel, const nlohmann::json& j) const { Write(rel, j.dump(2)); }
};

} // namespace datatest
