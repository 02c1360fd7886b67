// Writing what the designer's tools changed back to the files under assets/: the cut-width table
// (the bracket calibration) into GameConfig.json, the lane path's turn-around (the turn-around
// tool) and the positions the layout tool gave into the scene file. Only the numbers that differ
// from the file are rewritten, in place, so the file keeps its order and layout; a file changed on
// disk since the game read it is never overwritten.
#pragma once

#include "engine/assets/AssetStore.h"
#include "engine/core/Scene.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// A file written back and how many of its numbers changed.
struct WrittenFile {
    std::string file;
    std::size_t values = 0;
};

/// Writes every change of the running configuration and of `scene` (loaded from the scene file
/// `sceneName`) to its file; the files written (one with nothing changed is left alone and not
/// listed). Every file is checked before any is written: eng::AssetError naming the file when one
/// changed on disk since it was read, or cannot take the change (a list of another length, a
/// position the file does not hold, children renamed or wrapped: only positions are written).
std::vector<WrittenFile> WriteBack(eng::Scene& scene, eng::AssetStore& assets, std::string_view sceneName);

} // namespace game
