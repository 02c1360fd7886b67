// Everything the engine adds to a runtime, in one place: the systems of the frame stages
// (pointer input, contacts, carts, tweens, camera rigs, audio), the screen, the asset store with its
// loaders, the scene loader, and the registration of the engine's behaviour types.
#pragma once

#include "engine/assets/AssetStore.h"
#include "engine/assets/SceneLoader.h"
#include "engine/audio/AudioSystem.h"
#include "engine/camera/Screen.h"
#include "engine/input/PointerInput.h"
#include "engine/path/PathCart.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/MeshCache.h"
#include "engine/settings/SettingsStore.h"
#include "engine/tween/TweenSystem.h"

#include <filesystem>

namespace eng {

class Runtime;
class TypeRegistry;

/// Registers the engine's behaviour types (renderers, labels, volumes, cameras, paths, …).
void RegisterEngineTypes(TypeRegistry& types);

class EngineServices {
public:
    /// Installs every system on `runtime`; `settings` must outlive the services, and so must
    /// `assetFiles` (the asset store reads through it when given).
    EngineServices(Runtime& runtime, std::filesystem::path assetsRoot, SettingsStore& settings,
                   AssetFileCache* assetFiles = nullptr);
    ~EngineServices();
    EngineServices(const EngineServices&) = delete;
    EngineServices& operator=(const EngineServices&) = delete;

    AssetStore& assets() { return _assets; }
    SceneLoader& loader() { return _loader; }
    PointerInput& input() { return _input; }
    Screen& screen() { return _screen; }
    PhysicsSystem& physics() { return _physics; }
    TweenSystem& tweens() { return _tweens; }
    AudioSystem& audio() { return _audio; }

private:
    Runtime& _runtime;
    AssetStore _assets;
    SceneLoader _loader;
    PhysicsSystem _physics;
    PathCartSystem _carts;
    TweenSystem _tweens;
    PointerInput _input;
    Screen _screen;
    MeshCache _meshes;
    AudioSystem _audio;
};

} // namespace eng
