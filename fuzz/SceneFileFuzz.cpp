// The scene and template reader on any text: the input is written as a scene file into an assets
// folder that holds the designer's templates, materials, textures and configuration, and loaded
// with every behaviour type of the engine and the game registered. Every input either loads or
// fails with an error that has a message and leaves nothing of itself in the scene; what loads is
// then copied as a template would be (references into the copy remapped) and destroyed.
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/runtime/EngineServices.h"
#include "engine/settings/MemorySettingsStore.h"
#include "game/GameTypes.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The assets folder, made once per process and removed at exit: links to the designer's folders
// and configuration, and a scenes folder of its own for the input.
struct AssetsFolder {
    fs::path root = fs::temp_directory_path() / ("mowforge-fuzz-scene-" + std::to_string(::getpid()));

    AssetsFolder() {
        const fs::path designer = MOWFORGE_ASSETS_DIR;
        fs::remove_all(root);
        fs::create_directories(root / "scenes");
        for (const char* entry : {"templates", "materials", "textures", "profiles", "GameConfig.json"})
            if (fs::exists(designer / entry)) fs::create_symlink(designer / entry, root / entry);
    }
    ~AssetsFolder() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    AssetsFolder(const AssetsFolder&) = delete;
    AssetsFolder& operator=(const AssetsFolder&) = delete;
};

[[noreturn]] void Fail(const char* what, const std::string& detail = "") {
    std::fprintf(stderr, "%s%s%s\n", what, detail.empty() ? "" : ": ", detail.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static AssetsFolder folder;
    {
        std::ofstream out(folder.root / "scenes/Input.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) Fail("cannot write the input");
    }

    // A fresh runtime per input: nothing one input loads reaches the next.
    eng::LogCapture quiet; // behaviours that find their fields wanting log it
    {
        eng::MemorySettingsStore store;
        eng::Runtime rt;
        eng::EngineServices services(rt, folder.root, store);
        eng::RegisterEngineTypes(rt.types());
        game::RegisterGameTypes(rt.types());
        eng::Scene& scene = rt.scene();
        scene.templateRoot(); // made now, so a failed load must leave the roots as they are
        const size_t rootsBefore = scene.roots().size();

        std::vector<eng::Object*> loaded;
        try {
            loaded = services.loader().LoadScene("Input");
        } catch (const std::exception& e) {
            if (e.what() == nullptr || *e.what() == '\0') Fail("a failed load gave no message");
            if (scene.roots().size() != rootsBefore) Fail("a failed load left objects behind", e.what());
        }
        for (eng::Object* top : loaded) {
            eng::Object& copy = scene.Instantiate(*top);
            scene.DestroyImmediate(copy);
        }
    }
    return 0;
}
