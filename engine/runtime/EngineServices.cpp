/*
 * Sets up the engine's shared services for one Runtime and registers them on it by address, so
 * other code can reach them through the runtime. The constructor registers component types and
 * asset loaders first, then the services, and installs the per-system parts last.
 */
#include "engine/runtime/EngineServices.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraRigSystem.h"
#include "engine/camera/FollowRig.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/TriggerVolume.h"
#include "engine/render/RenderTypes.h"
#include "engine/runtime/AssetLoaders.h"
#include "engine/ui/UiTypes.h"

namespace eng {

void RegisterEngineTypes(TypeRegistry& types) {
    RegisterRenderTypes(types);
    RegisterUiTypes(types);
    types.Register<Camera>("Camera");
    types.Register<FollowRig>("FollowRig");
    types.Register<TriggerVolume>("TriggerVolume");
    types.Register<PhysicsBody>("PhysicsBody");
    types.Register<SmoothPath>("SmoothPath");
    types.Register<PathCart>("PathCart");
}

// Members initialise in the order the class declares them, so `_assets` has to be declared before
// `_loader`, which is handed it here.
EngineServices::EngineServices(Runtime& runtime, std::filesystem::path assetsRoot, SettingsStore& settings,
                               AssetFileCache* assetFiles)
    : _runtime(runtime), _assets(std::move(assetsRoot), assetFiles), _loader(runtime.scene(), _assets),
      _screen(1080, 2340), _audio(runtime) {
    RegisterEngineTypes(runtime.types());
    RegisterEngineAssetLoaders(_assets);
    // `settings` belongs to the caller and must outlive this object, whose destructor sets the
    // registered pointer back to null.
    runtime.SetService<SettingsStore>(&settings);
    runtime.SetService<AssetStore>(&_assets);
    runtime.SetService<SceneLoader>(&_loader);
    runtime.SetService<Screen>(&_screen);
    runtime.SetService<MeshCache>(&_meshes);
    PointerInput::Install(runtime, _input);
    PhysicsSystem::Install(runtime, _physics);
    PathCartSystem::Install(runtime, _carts);
    _tweens.Install(runtime);
    CameraRigSystem::Install(runtime);
}

EngineServices::~EngineServices() {
    // The scene's objects may still call services while they go; end the scene first.
    _runtime.SetService<SettingsStore>(nullptr);
}

} // namespace eng
