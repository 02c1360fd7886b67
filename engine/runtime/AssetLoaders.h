// How the engine's asset kinds are read from the assets folder: materials, textures (made from
// recipes), meshes and post-processing profiles, each a JSON file named after the asset.
#pragma once

namespace eng {

class AssetStore;

/// Registers the loaders of "materials", "textures", "meshes" and "profiles" on `store`.
void RegisterEngineAssetLoaders(AssetStore& store);

} // namespace eng
