// The configuration loader on any text: the input is written as the asset "GameConfig" into a
// small assets folder (a few part templates, materials and textures the input may name) and read
// the way the game reads it. Every input either loads or fails with an error that has a message;
// a loaded configuration must then answer every lookup its checks promise the game.
#include "engine/assets/AssetStore.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/ShaderNames.h"
#include "engine/runtime/AssetLoaders.h"
#include "engine/ui/UiTypes.h"
#include "game/data/DataTypes.h"
#include "game/data/GameConfig.h"
#include "game/data/PartType.h"
#include "game/lawn/LawnTypes.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using game::GameConfig;
using game::PartType;

void WriteFile(const fs::path& path, const char* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::abort();
    }
}

void WriteFile(const fs::path& path, const std::string& text) {
    WriteFile(path, text.data(), text.size());
}

// The assets folder, made once per process and removed at exit. Short asset names keep them within
// the mutator's reach: templates P0 to P4 (P0 with a level label), Loop (names itself), Bad (not
// a template), materials M and N, textures T and U.
struct AssetsFolder {
    fs::path root = fs::temp_directory_path() / ("mowforge-fuzz-config-" + std::to_string(::getpid()));

    AssetsFolder() {
        fs::remove_all(root);
        for (const char* dir : {"templates", "materials", "textures"})
            fs::create_directories(root / dir);
        WriteFile(root / "templates/P0.json",
                  R"({"name": "P0", "components": [{"type": "PartLvInfo", "fields": {"text": "Label"}}],)"
                  R"( "children": [{"name": "Label", "components": [{"type": "TextLabel3D"}]}]})");
        for (int lv = 1; lv < 5; ++lv)
            WriteFile(root / ("templates/P" + std::to_string(lv) + ".json"),
                      R"({"name": "P)" + std::to_string(lv) + R"("})");
        WriteFile(root / "templates/Loop.json", R"({"name": "Loop", "children": [{"template": "Loop"}]})");
        WriteFile(root / "templates/Bad.json", "[1, 2");
        eng::AddShaderName(game::kGrassShaderName); // as the game's types register it
        WriteFile(root / "materials/M.json", R"({"shader": "grass", "textures": {"_MainTex": "T"}})");
        WriteFile(root / "materials/N.json", R"({"color": [0.5, 0.5, 0.5]})");
        WriteFile(root / "textures/T.json", R"({"pattern": "noise", "size": 4})");
        WriteFile(root / "textures/U.json", R"({"size": 4})");
    }
    ~AssetsFolder() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    AssetsFolder(const AssetsFolder&) = delete;
    AssetsFolder& operator=(const AssetsFolder&) = delete;
};

[[noreturn]] void Fail(const char* what, const char* detail) {
    std::fprintf(stderr, "%s: %s\n", what, detail);
    std::abort();
}

// What the configuration's own checks promise once it has loaded: every lookup the game makes at
// the levels 0 to 4 answers without throwing.
void UseLoaded(GameConfig& config) {
    try {
        GameConfig::MowerConfig& mower = config.mowerConfig;
        for (std::int32_t row = 0; row < 5; ++row)
            for (std::int32_t lv = 0; lv < 5; ++lv)
                (void)mower.GetWeaponWidth(lv, row);
        for (PartType t : {PartType::None, PartType::DaoPian, PartType::ZhiJia, PartType::LunTai,
                           PartType::TuiJinQi, PartType::YinQing})
            for (std::int32_t lv = 0; lv < 5; ++lv)
                (void)mower.GetPartModel3d(t, lv);
        for (PartType t : {PartType::LunTai, PartType::TuiJinQi, PartType::YinQing})
            for (std::int32_t lv = 0; lv < 5; ++lv)
                (void)config.partEffectConfig.GetGain(t, lv);
        for (GameConfig::InputItemData& item : config.inputCtrConfig.itemData)
            if (!item._data.dataLis.empty())
                for (std::int32_t lv = 0; lv < 5; ++lv)
                    (void)item._data.GetTemplate(lv);
        for (std::size_t i = 0; i <= config.grassConfig.sprites.size(); ++i)
            config.grassConfig.RefreshTexture();
        (void)config.animationCurve.Evaluate(0.5f);
        (void)config.inputCtrConfig.GetItem(PartType::DaoPian);
    } catch (const std::exception& e) {
        Fail("a loaded configuration failed a lookup its checks promise", e.what());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static AssetsFolder folder;
    WriteFile(folder.root / "GameConfig.json", reinterpret_cast<const char*>(data), size);

    // A fresh runtime per input: templates, cached assets and the loaded configuration of one input
    // never leak into the next.
    eng::LogCapture quiet; // misses in GetItem log; keep the fuzzer's output readable
    {
        eng::Runtime rt;
        eng::AssetStore assets{folder.root};
        eng::SceneLoader loader{rt.scene(), assets};
        rt.SetService<eng::AssetStore>(&assets);
        rt.SetService<eng::SceneLoader>(&loader);
        eng::RegisterUiTypes(rt.types());
        game::RegisterDataTypes(rt.types());
        eng::RegisterEngineAssetLoaders(assets);

        GameConfig::Clear();
        try {
            UseLoaded(GameConfig::LoadOrThrow());
        } catch (const std::exception& e) {
            if (e.what() == nullptr || *e.what() == '\0') Fail("a failed load gave no message", "");
        }
        GameConfig::Clear();
    }
    return 0;
}
