// The layout tool run on an object of the running scene: place its children in a grid, rename
// them, wrap each in a parent, scale them. Only the placing is written back to the scene file;
// renaming or wrapping the workshop's slots is refused, since saved games find the slots by their
// order under the workshop and the scene by their paths.
#pragma once

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "game/workshop/LayOutTool.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

/// The layout tool on `target`, added now when it has none. The write-back writes the positions
/// of the children of every object that carries one.
LayOutTool& LayoutToolOn(eng::Object& target);

/// Places the children of `target` in `columns` by `rows` cells, `spacing` apart (x across, rows
/// along −z), and numbers their labels.
void LayoutPlace(eng::Object& target, std::int32_t columns, std::int32_t rows, eng::Vec2 spacing);

/// Why renaming or wrapping the children of `target` is refused, or "" when it is not: some child
/// is a workshop slot or holds one.
std::string RenameRefusal(const eng::Object& target);

/// Names the children "<name>_1", "<name>_2"…; std::invalid_argument with the refusal.
void LayoutName(eng::Object& target, std::string_view name);
/// Wraps each child in a parent of its name and lays them out; std::invalid_argument with the
/// refusal.
void LayoutWrap(eng::Object& target);
/// Gives each child's first child the scale (s, s, s) (shown only: not written back).
void LayoutScale(eng::Object& target, float s);

} // namespace game
